/*
 * Draws one shop entry and carries out its purchases. _itemType picks which form is drawn, while
 * the item id passed by the button picks what is bought. Both purchases follow the same order:
 * test the conditions, take the gems, grant the goods, play the effect, save, then redraw. The
 * levels, keys and stock come from GameRecord and the gems from Click, which OnEnable must find
 * before anything can be bought. A magic-key entry redraws itself through a coroutine that lasts
 * while it is enabled; an inventory entry redraws when enabled and after a purchase attempt.
 */
#include "progression/ShopButton.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/ShopTimeManager.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedLookup.h"
#include "services/SoundManager.h"
#include "services/TextFormat.h"

namespace nc {

namespace {

// Writes only a changed text, so a refresh repeated every second leaves an unchanged label alone.
// A label that is not set in the scene is skipped.
void SetText(TextLabel* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

void Show(TextLabel* label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

}  // namespace

// Price of going from this level to the next. The tests must stay in ascending order, since each
// relies on the ones before it having returned. From 60 on, the whole-number division adds 400 for
// each full ten levels: 69 costs 4000, 75 costs 4400 and 100 costs 5600.
int ShopButton::Inven_GemCost(int level) {
    if (level <= 0) return 500;
    if (level == 1) return 800;
    if (level == 2) return 1200;
    if (level == 3) return 1600;
    if (level < 10) return 2000;
    if (level < 20) return 2200;
    if (level < 30) return 2500;
    if (level < 40) return 2800;
    if (level < 50) return 3200;
    if (level < 60) return 3600;
    return 4000 + ((level - 60) / 10) * 400;
}

int ShopButton::Inven_GemCost() const {
    return Inven_GemCost(GameRecord::Instance().Inven_Level());
}

void ShopButton::OnClick_ShopItem(int itemID) {
    Log::Info("[ShopButton] OnClick_ShopItem() itemID = " + std::to_string(itemID));
    if (itemID == kItemInven)
        BuyInven();
    else if (itemID == kItemMagicKey)
        BuyMagicKey();
    // Played for any press, including one whose purchase was refused or whose id matches neither
    // item.
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->hitButton_02, true, 1.0f);
}

void ShopButton::BuyInven() {
    GameRecord& record = GameRecord::Instance();
    const int level = record.Inven_Level();
    // At the ceiling nothing can change, so this leaves without a redraw; a purchase refused for
    // lack of gems still reaches Update_UI.
    if (level >= record.Max_Inven_Level()) return;
    const int cost = Inven_GemCost(level);
    // UseGem stands last so that gems are taken only once the other tests have passed, and the
    // level rises only if it reports success. At level 3 the cost is 1600 and the record goes to
    // 4.
    if (_click && _click->_gem >= cost && _click->UseGem(cost)) {
        record.SetInven_Level(level + 1);
        PlayBuyEffect();
        record.SaveNow();
    }
    Update_UI();
}

void ShopButton::BuyMagicKey() {
    GameRecord& record = GameRecord::Instance();
    // The button is off while the stock is empty or the offer locked; a press that still comes
    // through (a held key, a script) must not sell keys the stock does not have.
    const bool open = _click && _click->IsActive_MagicKey() && record.MagicKey_LimitedSale() >= 1;
    if (open && _click->_gem >= GameConstant::MAGIC_KEY_PRICE &&
        _click->UseGem(GameConstant::MAGIC_KEY_PRICE)) {
        _click->AddMagicKey(kKeysPerBuy);
        // This must come before the stock is reduced. Check_UpdateTime stamps the time only while
        // the stock is full, so after the sale it would do nothing, and the refill would count
        // from an old stamp and could restock at once.
        if (ShopTimeManager* time = ShopTimeManager::Instance)
            time->Check_UpdateTime(PrefKeys::Shop_MagicKey_LastUpdateTime);
        _click->UseMagicKey_LimitedSale(kKeysPerBuy);
        PlayBuyEffect();
        record.SaveNow();
    }
    Update_UI();
}

void ShopButton::PlayBuyEffect() {
    if (_particle_LevelUp) {
        // The effect is placed at this entry but at its own depth, and is parented to the entry.
        Vector3 at = transform().position();
        at.z = kEffectDepth;
        GameObject* effect =
            world().Instantiate(*_particle_LevelUp, at, Quaternion::Identity(), &gameObject());
        effect->transform().SetLocalScale({0.4f, 0.4f, 1});
        // Growth, fade and removal share kEffectSeconds, so the image has just faded out when the
        // object is destroyed.
        Tween::ScaleTo(*effect, 1.3f, kEffectSeconds).SetEase(Ease::OutQuint);
        if (auto* image = effect->GetComponent<Image>()) Tween::FadeTo(*image, 0.0f, kEffectSeconds);
        world().Destroy(effect, kEffectSeconds);
    }
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->levelUp_01, true, 1.0f);
}

void ShopButton::Update_UI() {
    if (_itemType == kItemMagicKey)
        Update_UI_MagicKey();
    else
        Update_UI_Inven();
}

void ShopButton::Update_UI_Inven() {
    GameRecord& record = GameRecord::Instance();
    const int level = record.Inven_Level();
    const int ceiling = record.Max_Inven_Level();
    const int cost = Inven_GemCost(level);
    const bool open = _click && _click->IsActive_ExpandInven();
    // The price is worked out even at the ceiling, so the level test is what keeps the button off
    // there.
    if (_button_Normal) _button_Normal->interactable = open && _click->_gem >= cost && level < ceiling;
    if (_unLock_Desc) _unLock_Desc->SetActive(!open);
    Show(_text_InvenLv, open);

    SetText(_text_ButtonNormal, std::to_string(cost));
    SetFont(_text_ButtonNormal, &LocalizationManager::GetFont);
    SetText(_text_InvenMaxLv, "Lv." + std::to_string(level) + "/" + std::to_string(ceiling));
    SetFont(_text_InvenMaxLv, &LocalizationManager::GetFont);
    SetText(_text_InvenDesc, Localized("SHOP_ITEM_DESC6"));
    SetFont(_text_InvenDesc, &LocalizationManager::GetFont_Dynamic);

    // Each level adds 10 copies to the base count: level 3 shows base + 30, followed by base + 40
    // for the next level.
    const std::string copies = std::to_string(level * 10 + GameConstant::MAX_COLLECTION_ITEM_COUNT);
    if (level >= ceiling) {
        SetText(_text_InvenLv, copies + ", <color=blue>" + Localized("SKILL_MAX_LEVEL") + "</color>");
        SetFont(_text_InvenLv, &LocalizationManager::GetFont_Dynamic);
    } else {
        SetText(_text_InvenLv,
                copies + " → " + std::to_string((level + 1) * 10 + GameConstant::MAX_COLLECTION_ITEM_COUNT));
        SetFont(_text_InvenLv, &LocalizationManager::GetFont);
    }
}

void ShopButton::Update_UI_MagicKey() {
    Log::Info("[ShopButton] Update_UI_MagicKey()");
    GameRecord& record = GameRecord::Instance();
    const int stock = record.MagicKey_LimitedSale();
    const bool open = _click && _click->IsActive_MagicKey();
    // The button is updated ahead of the early returns below, because the gems can change while
    // the keys and the stock stay the same.
    if (_button_Normal)
        _button_Normal->interactable = stock >= 1 && open && _click->_gem >= GameConstant::MAGIC_KEY_PRICE;
    SetText(_text_ButtonNormal, std::to_string(GameConstant::MAGIC_KEY_PRICE));
    SetFont(_text_ButtonNormal, &LocalizationManager::GetFont_Dynamic);

    if (!open) {
        // Forgetting the shown values forces a full redraw after unlocking. With the old ones
        // kept, unchanged keys and stock would return early and leave the labels hidden.
        _shownKeys = _shownStock = -1;
        if (_unLock_Desc) _unLock_Desc->SetActive(true);
        Show(_text_MagicKeyCount, false);
        Show(_text_MagicKeyDesc1, false);
        Show(_text_MagicKeyDesc2, false);
        return;
    }
    if (_unLock_Desc) _unLock_Desc->SetActive(false);
    const int keys = record.MagicKey();
    // With stock left the texts change only with the keys and the stock; without, the refill
    // countdown changes every second.
    if (stock >= 1 && _shownKeys == keys && _shownStock == stock) return;
    // -1 matches no real key count, so no countdown is remembered as a finished text.
    _shownKeys = stock >= 1 ? keys : -1;
    _shownStock = stock;
    Show(_text_MagicKeyCount, true);
    SetText(_text_MagicKeyCount, std::to_string(keys) + " → " + std::to_string(keys + kKeysPerBuy));
    SetFont(_text_MagicKeyCount, &LocalizationManager::GetFont);
    // The two descriptions exclude each other, so each branch shows its own and hides the other.
    // Without a ShopTimeManager the countdown reads "--:--".
    if (stock < 1) {
        const std::string remain =
            ShopTimeManager::Instance ? ShopTimeManager::Instance->GetRemainTime_StringFormat() : "--:--";
        Show(_text_MagicKeyDesc2, true);
        SetText(_text_MagicKeyDesc2, FormatWith(Localized("SHOP_MAGIC_KEY_DESC4"), {remain}));
        Show(_text_MagicKeyDesc1, false);
    } else {
        Show(_text_MagicKeyDesc1, true);
        SetText(_text_MagicKeyDesc1, FormatWith(Localized("SHOP_MAGIC_KEY_DESC3"),
                                                {std::to_string(stock),
                                                 std::to_string(GameConstant::MAX_MAGIC_KEY_LIMITED_SALE)}));
        Show(_text_MagicKeyDesc2, false);
    }
    SetFont(_text_MagicKeyDesc1, &LocalizationManager::GetFont);
    SetFont(_text_MagicKeyDesc2, &LocalizationManager::GetFont);
}

Routine ShopButton::Corutine_MagicKey() {
    for (;;) {
        // Drawing comes before the wait, so the entry is right as soon as it is enabled. The loop
        // has no end of its own; OnDisable stops it.
        Update_UI_MagicKey();
        co_await WaitSeconds(kMagicKeyRefreshSeconds);
        co_await NextFrame();
    }
}

void ShopButton::OnEnable() {
    // If no such object is found, _click keeps its earlier value. While it is null the entry is
    // drawn as locked, since both open tests begin with it.
    if (GameObject* o = world().Find("Click")) _click = o->GetComponent<Click>();
    if (!_click) Log::Warning("[ShopButton] OnEnable() no wallet named Click");
    // The key entry's routine refreshes it at once and then every second.
    if (_itemType == kItemMagicKey)
        _magicKeyRoutine = StartCoroutine(Corutine_MagicKey());
    else
        Update_UI();
}

void ShopButton::OnDisable() {
    StopCoroutine(_magicKeyRoutine);
    // Clearing the handle keeps a later disable from naming a routine that has already been
    // stopped.
    _magicKeyRoutine = {};
}

}  // namespace nc
