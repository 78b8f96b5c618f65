/*
 * Runs one background entry in a shop list: it loads the entry's level, sells it for gems or gold,
 * and selects it once bought. A level above 0 means bought, and that one number decides whether a
 * click pays or only switches the map. OnEnable reads the price, finds the managers, loads the
 * level and starts a repeating Update_UI, which redraws the entry from the level, the wallet and
 * the selected map. OnDisable stops that repetition.
 */
#include "progression/BackImageButton.h"

#include <string>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/ProgressionLinks.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedLookup.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

// The key that InvokeRepeating and CancelInvoke share; both must use the same one for OnDisable to
// stop the refresh.
constexpr const char* kRefreshCall = "Update_UI";

void UseDynamicFont(TextLabel* label) {
    if (label && LocalizationManager::instance)
        label->fontId = LocalizationManager::instance->GetFont_Dynamic();
}

void SetText(TextLabel* label, std::string text) {
    if (label && label->text != text) label->text = std::move(text);
}

}  // namespace

// The scene's _level counts only for map 0 without a stored key: a scene level of 1 is written,
// then read back as 1. For other maps the record's value replaces it.
void BackImageButton::LoadData() {
    GameRecord& record = GameRecord::Instance();
    // The first background's scene level says whether a fresh game owns it from the start.
    if (_mapID == 0 && !Prefs::HasKey(std::string(PrefKeys::Map_Level) + std::to_string(_mapID)))
        record.SetArrayInt(PrefKeys::Map_Level, _mapID, _level);
    _level = record.GetArrayInt(PrefKeys::Map_Level, _mapID);
}

void BackImageButton::SaveData() {
    GameRecord::Instance().SetArrayInt(PrefKeys::Map_Level, _mapID, _level);
}

// Says whether an unbought entry can be paid for now; the exact price is enough, so 50 gems buy a
// 50 gem entry and 49 do not. A cost type that is neither gem nor gold gives false.
bool BackImageButton::IsActiveButton() {
    if (_level > 0 || !_click) return false;
    if (_costType == kCostGem) return _click->_gem >= _costGem;
    if (_costType == kCostGold) return _click->_bigInt_Gold >= _costCoin;
    return false;
}

// Searches only while a pointer is still null, so repeated calls are cheap. Either may stay null,
// so callers test them.
void BackImageButton::FindManagers() {
    if (!_gameManager)
        if (GameObject* o = world().Find("Game Manager")) _gameManager = o->GetComponent<MapSelection>();
    if (!_uiManager)
        if (GameObject* o = world().Find("UI Manager")) _uiManager = o->GetComponent<ShopScreen>();
}

void BackImageButton::OnClick_Upgrade() {
    Log::Info("[BackImageButton] OnClick_Upgrade() mapID = " + std::to_string(_mapID));
    FindManagers();
    SoundManager* sound = SoundManager::Instance;
    if (_level <= 0) {
        if (!_uiManager || !_uiManager->CheckMsgBox_Unlock_AutoCoin()) return;
        if (!_click) {
            Log::Warning("[BackImageButton] OnClick_Upgrade() without a wallet");
            return;
        }
        if (_costType == kCostGem) {
            // The balance is tested first, so UseGem is called only when the gems suffice, and its
            // refusal also ends the purchase.
            if (_click->_gem < _costGem || !_click->UseGem(_costGem)) return;
        } else if (_costType == kCostGold) {
            if (_click->_bigInt_Gold < _costCoin) return;
            _click->UseGold(_costCoin);
        } else {
            return;
        }
        // Every refusal has returned by now, so the level rises only after the payment step.
        _level += 1;
        if (_gameManager) {
            _gameManager->ChangeMap(_mapID);
            _gameManager->ChangeBGM();
        }
        // The level must be in the record before SaveNow runs.
        SaveData();
        GameRecord::Instance().SaveNow();
        if (sound) sound->PlaySound(sound->levelUp_01, true, 1.0f);
    } else {
        if (_gameManager) {
            _gameManager->ChangeMap(_mapID);
            _gameManager->ChangeBGM();
        }
        if (sound) sound->PlaySound(sound->hitButton_02, true, 1.0f);
    }
    Update_UI();
}

void BackImageButton::Update_UI() {
    const bool bought = _level > 0;
    const bool selected = bought && _gameManager && _gameManager->SelectedMapID() == _mapID;
    // The refresh runs ten times a second for the button's state; the texts are rebuilt only
    // when what they show changed.
    const bool textsCurrent = _textsShown && _shownLevel == _level && _shownGoldPerSec == _nextGoldPerSec &&
                              _shownSelected == selected && _shownCostType == _costType;
    _textsShown = true;
    _shownLevel = _level;
    _shownGoldPerSec = _nextGoldPerSec;
    _shownSelected = selected;
    _shownCostType = _costType;
    if (_text_itemDesc && !textsCurrent) {
        SetText(_text_itemDesc, "+" + std::to_string(_nextGoldPerSec) + "% /" + Localized("UNIT_SEC"));
        UseDynamicFont(_text_itemDesc);
    }
    if (_text_itemPrice && !textsCurrent) {
        if (bought) {
            SetText(_text_itemPrice, "");
        } else if (_costType == kCostGem) {
            SetText(_text_itemPrice, std::to_string(_costGem) + Localized("UNIT_GEM"));
            UseDynamicFont(_text_itemPrice);
        } else {
            SetText(_text_itemPrice,
                    CurrencyConverter::Instance().GetCurrencyString_UI_A(_costCoin.ToString()));
            UseDynamicFont(_text_itemPrice);
        }
    }
    if (_gem_Image) _gem_Image->gameObject().SetActive(_costType == kCostGem && !bought);
    if (_image_Button) _image_Button->color = _color_Button;

    const char* caption = "MAP_TEXT3";
    bool interactable = false;
    if (!bought) {
        interactable = IsActiveButton();
    } else {
        caption = selected ? "MAP_TEXT1" : "MAP_TEXT2";
        interactable = !selected;
        if (_image_Button) _image_Button->color = _color_Button_Green;
    }
    if (_selectedMark && _selectedMark->activeSelf() != selected) _selectedMark->SetActive(selected);
    if (_button_Click) {
        _button_Click->interactable = interactable;
        // The selected entry is not clickable, yet keeps the normal colour instead of looking
        // greyed out. Others get back the disabled colour taken in OnEnable.
        if (_haveButtonColor)
            _button_Click->disabledColor = selected ? _button_Click->normalColor : _disabledColor;
    }
    if (_text_Button && !textsCurrent) {
        SetText(_text_Button, Localized(caption));
        UseDynamicFont(_text_Button);
    }
}

void BackImageButton::OnEnable() {
    if (!BigInteger::TryParse(_costCoin_String, _costCoin)) {
        Log::Error("[BackImageButton] map " + std::to_string(_mapID) + " has no readable gold price '" +
                   _costCoin_String + "'; it cannot be bought for gold");
        _costCoin = BigInteger(0);
        // With type -1 neither payment branch matches. Left as gold, the price of 0 set above
        // would make the entry free. A gem entry keeps its type.
        if (_costType == kCostGold) _costType = -1;
    }
    _nextGoldPerSec = _goldPerSec;
    FindManagers();
    if (!_text_Button && _button_Click)
        if (Transform* t = _button_Click->transform().Find("Text"))
            _text_Button = t->gameObject().GetComponent<TextLabel>();
    _image_Button = _button_Image;
    // The button's own colour, taken once: a bought entry's image is green by the time it is
    // shown again.
    if (_image_Button && !_haveButtonColor) {
        _color_Button = _image_Button->color;
        // Taken here because Update_UI later overwrites the button's disabledColor.
        if (_button_Click) _disabledColor = _button_Click->disabledColor;
        _haveButtonColor = true;
    }
    LoadData();
    Update_UI();
    // The call above has already drawn the entry, so the first repeat can wait one interval.
    // Repeating lets the button follow wallet and selection changes made elsewhere.
    InvokeRepeating(kRefreshCall, kRefreshSeconds, kRefreshSeconds, [this] { Update_UI(); });
}

void BackImageButton::OnDisable() {
    CancelInvoke(kRefreshCall);
}

}  // namespace nc
