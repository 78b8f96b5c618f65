/*
 * Sells one chest's unlock and levels for gold and keeps the entry and the field chest in step
 * with the level. Showing the entry loads the level, draws it and starts a repeating refresh,
 * which hiding it stops. A purchase checks the gold, pays, raises the level, passes it to the
 * picture and the field chest, plays the effect and saves. It leaves the texts alone: the next
 * refresh notices that the level changed and rebuilds them.
 */
#include "progression/UpgradeChest.h"

#include <algorithm>
#include <string_view>

#include "core/CurrencyConverter.h"
#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "economy/Click.h"
#include "economy/MainScreenLinks.h"
#include "economy/TreasureBox.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/UpgradeEffect.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedLookup.h"

namespace nc {

namespace {

// Starting and cancelling the refresh both go by this name, so the two must use the same one.
constexpr const char* kRefreshName = "Update_UI";
constexpr float kEffectRise = 0.5f;

// The base price P(n) = 50n^4 - 50n^3 + 200n^2 - 100n + 200, written as the rule states it so
// that every truncation falls where it always has.
BigInteger BasePrice(int level) {
    // The whole sum is worked out in BigInteger, as the fourth power soon outgrows an int. For n =
    // 10 it is 500000 - 50000 + 20000 - 1000 + 200 = 469200.
    const BigInteger n(static_cast<int64_t>(level));
    return (n * n * n * n * 5 * 100) / 10 - (n * n * n * 5 * 100) / 10 + n * n * 2 * 100 - n * 100 + 200;
}

// The band factor m(lv) of the price; 0 where the base price stands unchanged.
int64_t BandFactor(int lv) {
    // The factor counts tenths: 4 means 0.4 times the base price, and 11 at level 40 means 1.1
    // times. The first test that holds wins, so the bands must stay in rising order. The factor
    // steps up where the later bands meet, for example from 50 at level 79 to 65 at level 80.
    const int64_t l = lv;
    if (lv <= 0) return 0;
    if (lv <= 9) return 4;
    if (lv <= 19) return 5;
    if (lv <= 29) return 6;
    if (lv <= 39) return 0;
    if (lv <= 79) return l - 29;
    if (lv <= 89) return 5 * l - 335;
    if (lv <= 99) return 10 * l - 780;
    if (lv <= 119) return 20 * l - 1760;
    if (lv <= 139) return 40 * l - 3920;
    if (lv <= 159) return 80 * l - 9440;
    if (lv <= 179) return 160 * l - 22080;
    if (lv <= 189) return 320 * l - 50560;
    if (lv <= 299) return 1000 * l - 179080;
    if (lv <= 319) return 1200 * l - 226800;
    if (lv <= 339) return 1400 * l - 264600;
    if (lv <= 359) return 1700 * l - 321300;
    if (lv <= 379) return 2000 * l - 378000;
    return 2400 * l - 453600;
}

bool IsLongTextLanguage() {
    const std::string language = Prefs::GetString(PrefKeys::System_Language);
    return language == "Russian" || language == "Vietnamese";
}

void SetHeight(TextLabel* label, float height) {
    // A label that is not set, or has no rectangle, is passed over.
    if (!label) return;
    if (UIRect* rect = label->gameObject().GetComponent<UIRect>()) rect->size.y = height;
}

}  // namespace

// --- the price and label rules --------------------------------------------------------------

BigInteger UpgradeChest::LevelUpPrice(int chestType, int lv) {
    // Angel and Devil chests pay the base price of a later level, but the band still follows the
    // real level. A Devil chest at level 1 takes the base price for 36 and the factor for 1, which
    // is 4.
    int base = lv;
    if (chestType == static_cast<int>(TreasureBox::ChestType::Angel)) base = lv + 17;
    if (chestType == static_cast<int>(TreasureBox::ChestType::Devil)) base = lv + 35;
    BigInteger price = BasePrice(base);
    const int64_t m = BandFactor(lv);
    // Multiplying before dividing by ten keeps the fraction: level 10 of an unshifted type gives
    // 469200 * 5 / 10 = 234600 before the digits are simplified. Dividing first would truncate too
    // early.
    if (m != 0) price = price * BigInteger(m) / 10;
    return CurrencyConverter::Make_SimpleDigit(price, 2);
}

int UpgradeChest::Get_SpriteIndex(int level) {
    // One grade per ten levels up to 199 (0 to 19), then one per twenty up to 299 (20 to 24), and
    // 25 from level 300 on. Level 259 gives 20 + 59 / 20 = 22. A negative level gives 0.
    if (level < 200) return std::max(0, level / 10);
    if (level < 300) return 20 + (level - 200) / 20;
    return std::min(25, 25 + (level - 300) / 100);
}

int UpgradeChest::Milestone(int level) {
    // The answer lies above the level even when the level is itself a milestone: 37 gives 40, 40
    // gives 50, 200 gives 220 and 245 gives 260. From 300 on it is the highest level. These bands
    // must match those of Get_SpriteIndex, or the label names a level where the picture does not
    // change.
    if (level < 200) return (std::max(0, level) / 10) * 10 + 10;
    if (level < 300) return 220 + ((level - 200) / 20) * 20;
    return GameConstant::MAX_CHEST_LV;
}

std::string UpgradeChest::LevelLabel(int level, int rebirthActiveLevel) {
    const std::string lv = std::to_string(level);
    // The maximum is tested first, so a chest at the top shows MAX whatever the rebirth level is.
    if (level >= GameConstant::MAX_CHEST_LV) return "<color=blue>Lv." + lv + "/ MAX</color>";
    const std::string m = std::to_string(Milestone(level));
    if (level >= rebirthActiveLevel) return "<color=blue>Lv." + lv + "/" + m + "</color>";
    return "Lv." + lv + "/" + m;
}

bool UpgradeChest::IsMilestoneLevel(int newLevel) {
    // The step depends on the level just reached: 200 is still measured in tens, 220 and 300 in
    // twenties. So 210 is no milestone, just as the picture does not change there.
    const int step = newLevel <= 200 ? 10 : newLevel <= 300 ? 20 : 100;
    return newLevel % step == 0;
}

bool UpgradeChest::ShouldUnlockMagicKey(bool alreadyFlagged, int totalRebirths, int ownedChests) {
    // The count has to match exactly, so unlocking further chests later does not set the flag.
    return !alreadyFlagged && totalRebirths <= 0 && ownedChests == GameConstant::UNLOCK_MAGIC_KEY;
}

// --- data ------------------------------------------------------------------------------------

void UpgradeChest::LoadData() {
    GameRecord& record = GameRecord::Instance();
    // Only the first entry is seeded, with the level the scene gave it. This has to come before
    // the read below, which overwrites _level.
    if (_chestId == 0 && !Prefs::HasKey(std::string(PrefKeys::Chest_Level) + "0"))
        record.SetArrayInt(PrefKeys::Chest_Level, 0, _level);
    _level = record.GetArrayInt(PrefKeys::Chest_Level, _chestId);
    // A stored level outside 0..399 (a damaged record) is read as the nearest sound one; the
    // stored value stays until the next purchase writes it.
    if (_level < 0 || _level > GameConstant::MAX_CHEST_LV) {
        Log::Warning("[UpgradeChest] LoadData() chest " + std::to_string(_chestId) + " has level " +
                     std::to_string(_level) + "; read as " +
                     std::to_string(std::clamp(_level, 0, GameConstant::MAX_CHEST_LV)));
        // Clamping keeps the picture grade, the price band and the purchase test within the levels
        // they are written for.
        _level = std::clamp(_level, 0, GameConstant::MAX_CHEST_LV);
    }
}

void UpgradeChest::SaveData() {
    GameRecord::Instance().SetArrayInt(PrefKeys::Chest_Level, _chestId, _level);
}

const BigInteger& UpgradeChest::Price(int lv) const {
    // The level starts as -1, so the first question about a real level always works the price out.
    // The returned reference points at the kept value, and a call for another level changes it;
    // copy it to hold on to it.
    if (lv != _priceLevel || _chestType != _priceType) {
        _price = LevelUpPrice(_chestType, lv);
        _priceLevel = lv;
        _priceType = _chestType;
    }
    return _price;
}

BigInteger UpgradeChest::Get_LevelUpCoin(int lv) const {
    return Price(lv);
}

BigInteger UpgradeChest::GetGPC() const {
    auto* box = _chestObject_Field ? _chestObject_Field->GetComponent<TreasureBox>() : nullptr;
    return box ? box->GetGPC() : BigInteger(0);
}

const BigInteger& UpgradeChest::NextGain() const {
    const TreasureBox* box = _chestObject_Field ? _chestObject_Field->GetComponent<TreasureBox>() : nullptr;
    // The gain follows the level of the field chest, not that of this entry, so the field chest
    // must be upgraded before a new gain can show. Without a field chest both keys are -1 and the
    // gain is 0.
    const int boxLevel = box ? box->_lv : -1, boxType = box ? box->_chestType : -1;
    if (boxLevel != _nextGPCLevel || boxType != _nextGPCType) {
        _nextGPC = box ? box->GetNextGPC() : BigInteger(0);
        _nextGPCLevel = boxLevel;
        _nextGPCType = boxType;
    }
    return _nextGPC;
}

BigInteger UpgradeChest::GetNextGPC() const {
    return NextGain();
}

bool UpgradeChest::IsActiveButton() {
    // At the highest level there is nothing left to buy, however much gold there is.
    if (!_click || _level >= GameConstant::MAX_CHEST_LV) return false;
    if (_level == 0) return _click->_bigInt_Gold >= BigInteger(_unlockCost);
    const BigInteger& price = Price(_level);
    if (_cost != price) _cost = price;  // an equal _cost keeps its text for the price label
    return _click->_bigInt_Gold >= _cost;
}

// --- buying ----------------------------------------------------------------------------------

void UpgradeChest::OnButton_Upgrade() {
    // The press-and-hold buyer calls this directly, so the gold and the level are tested here
    // again and the button's state is not relied on.
    if (!_click) return;
    if (_level == 0) {
        const BigInteger price(_unlockCost);
        if (_click->_bigInt_Gold < price) return;
        _click->UseGold(price);
        // Unlocking charges the fixed price and goes straight to level 1; the price bands apply
        // from the next purchase.
        _level = 1;
        Update_ChestSprite();
        Update_ChestObject_Field();
        UpgradeEffect_Special();
        SaveData();
        GameRecord::Instance().SaveNow();
        Check_Unlock_MagicKey();
        return;
    }
    if (_level < 1 || _level >= GameConstant::MAX_CHEST_LV) return;
    // The price is taken at the old level, before the raise: going from 9 to 10 costs the price of
    // level 9.
    _cost = Get_LevelUpCoin(_level);
    if (_click->_bigInt_Gold < _cost) return;
    _click->UseGold(_cost);
    _level = std::min(_level + 1, GameConstant::MAX_CHEST_LV);
    Update_ChestSprite();
    Update_ChestObject_Field();
    if (IsMilestoneLevel(_level))
        UpgradeEffect_Special();
    else
        UpgradeEffect_Normal();
    // SaveData only puts the level into the record; SaveNow then asks for the record to be saved,
    // with the gold already spent.
    SaveData();
    GameRecord::Instance().SaveNow();
}

void UpgradeChest::Check_Unlock_MagicKey() {
    if (!_tutorialManager || !_chestData) return;
    if (ShouldUnlockMagicKey(_tutorialManager->IsUnlockMagicKey, GameRecord::Instance().TotalRebirthCount(),
                             _chestData->GetChestCount()))
        _tutorialManager->IsUnlockMagicKey = true;
}

void UpgradeChest::Update_ChestObject_Field() {
    if (!_chestObject_Field) return;
    // A locked chest is hidden on the field but is still told its level, 0.
    _chestObject_Field->SetActive(_level > 0);
    if (auto* box = _chestObject_Field->GetComponent<TreasureBox>()) box->Upgrade(_level);
}

void UpgradeChest::Update_ChestSprite() {
    if (!_imageChest) return;
    // Without picture data the old picture stays, but the colour still tells locked from unlocked.
    if (_chestSpriteData)
        _imageChest->sprite = _chestSpriteData->Get_Sprite(_chestType, false, Get_SpriteIndex(_level));
    _imageChest->color = _level > 0 ? _colorNormal : _colorLock;
}

// The bursts rise half a unit above the entry.
void UpgradeChest::UpgradeEffect_Special() {
    PlayUpgradeEffect(transform().position() + Vector3{0, kEffectRise, 0}, true, effectLayer);
}

void UpgradeChest::UpgradeEffect_Normal() {
    PlayUpgradeEffect(transform().position() + Vector3{0, kEffectRise, 0}, false, effectLayer);
}

// --- the entry -------------------------------------------------------------------------------

void UpgradeChest::Update_UI() {
    GameRecord& record = GameRecord::Instance();
    // The refresh runs ten times a second for the button's state; the texts change only with what
    // they show, so they are rebuilt only then.
    const int rebirthLevel = record.Rebirth_Active_Level();
    const BigInteger& nextGPC = NextGain();
    // Each value the texts depend on must be compared here, or its label goes stale. The price
    // needs no comparison of its own, since it follows from the level and the type.
    if (_labelsShown && _shownLevel == _level && _shownType == _chestType &&
        _shownRebirthLevel == rebirthLevel && _shownNextGPC == nextGPC) {
        // Gold changes without changing any text, so the button is checked even when the labels
        // are kept.
        if (_button_Click) _button_Click->interactable = IsActiveButton();
        return;
    }
    _labelsShown = true;
    _shownLevel = _level;
    _shownType = _chestType;
    _shownRebirthLevel = rebirthLevel;
    // A copy, because the reference points at the kept gain, which changes with the field chest.
    _shownNextGPC = nextGPC;
    if (_text_itemLevel) {
        _text_itemLevel->text = LevelLabel(_level, rebirthLevel);
        SetFont(_text_itemLevel, &LocalizationManager::GetFont);
    }
    if (_text_itemName) {
        _text_itemName->text = _chestData ? _chestData->GetChestName(_chestType, _level) : std::string();
        SetFont(_text_itemName, &LocalizationManager::GetFont_Dynamic);
    }
    if (_text_itemDesc) {
        _text_itemDesc->text = Localized("UPGRADE_COIN_PER_TAP") + " +" + nextGPC.ToString();
        SetFont(_text_itemDesc, &LocalizationManager::GetFont);
    }
    const CurrencyConverter& converter = CurrencyConverter::Instance();
    // Level 0 shows the unlock price and the lock; any other level shows the price of the next one
    // and hides the lock.
    if (_level == 0) {
        if (_text_itemPrice)
            _text_itemPrice->text = converter.GetCurrencyString_UI_B(std::to_string(_unlockCost));
        if (_text_Button) _text_Button->text = Localized("UPGRADE_UNLOCK");
        if (_imageLock) _imageLock->SetActive(true);
    } else {
        _cost = Get_LevelUpCoin(_level);
        if (_text_itemPrice) _text_itemPrice->text = converter.GetCurrencyString_UI_B(_cost.ToString());
        if (_text_Button) _text_Button->text = Localized("UPGRADE_LEVEL_UP");
        if (_imageLock) _imageLock->SetActive(false);
    }
    SetFont(_text_itemPrice, &LocalizationManager::GetFont);
    SetFont(_text_Button, &LocalizationManager::GetFont_Dynamic);
    if (_button_Click) _button_Click->interactable = IsActiveButton();
}

void UpgradeChest::ApplyLongTextSizes() {
    SetHeight(_text_itemDesc, longTextHeight);
    SetHeight(_text_itemPrice, longTextHeight);
    SetHeight(_text_Button, longCaptionHeight);
}

void UpgradeChest::Awake() {
    if (GameObject* o = world().Find("TutorialManager")) _tutorialManager = o->GetComponent<TutorialFlags>();
    // The caption is looked up here because its height is set before OnEnable would find it. The
    // flag is set for every language, so the sizes are applied at most once.
    if (!_sizedForLanguage && IsLongTextLanguage()) {
        if (_button_Click && !_text_Button)
            if (Transform* t = _button_Click->transform().Find("Text"))
                _text_Button = t->gameObject().GetComponent<TextLabel>();
        ApplyLongTextSizes();
    }
    _sizedForLanguage = true;
}

void UpgradeChest::OnEnable() {
    if (_button_Click)
        if (Transform* t = _button_Click->transform().Find("Text"))
            _text_Button = t->gameObject().GetComponent<TextLabel>();
    // The level must be loaded before the picture and the texts are drawn from it. The direct
    // refresh fills them at once; the repeating one first runs a tenth of a second later.
    LoadData();
    Update_ChestSprite();
    Update_UI();
    InvokeRepeating(kRefreshName, kRefreshSeconds, kRefreshSeconds, [this] { Update_UI(); });
}

void UpgradeChest::OnDisable() {
    CancelInvoke(kRefreshName);
}

}  // namespace nc
