/*
 * Checks once a second whether the button may open and switches its look from locked to unlocked.
 * Start sets the look and count at once, then leaves the unlock test to the timer. After
 * unlocking, Check_Active returns early, so from then on only OnButton_MagicKey changes the on/off
 * display. The on/off state itself lives in GameRecord, and _isUnlock decides what a press does.
 */
#include "progression/MagicKeyButton.h"

#include <string>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/ProgressionLinks.h"
#include "services/LocalizationManager.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

void Show(TextLabel* label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

// Owned chests: those of slots 0 to 8 with a level above 0.
int OwnedChests() {
    GameRecord& record = GameRecord::Instance();
    int owned = 0;
    for (int slot = 0; slot < GameConstant::CHEST_COUNT; ++slot)
        if (record.GetArrayInt(PrefKeys::Chest_Level, slot) > 0) ++owned;
    return owned;
}

}  // namespace

void MagicKeyButton::Start() {
    if (!_uiManager)
        if (GameObject* o = world().Find("UI Manager")) _uiManager = o->GetComponent<ShopScreen>();
    Check_Active();
    Update_UI();
    // The first repeat comes only after kCheckSeconds, hence the direct call above.
    InvokeRepeating("Check_Active", kCheckSeconds, kCheckSeconds, [this] { Check_Active(); });
}

void MagicKeyButton::ShowSwitch(bool on) {
    Show(_text_On, on);
    Show(_text_Off, !on);
    if (_effect) _effect->SetActive(on);
}

void MagicKeyButton::Check_Active() {
    if (_isUnlock) return;
    GameRecord& record = GameRecord::Instance();
    // Either condition is enough, and the latch is set before the look is chosen, so the unlocked
    // look below is applied exactly once.
    _isUnlock = record.TotalRebirthCount() > 0 || OwnedChests() >= GameConstant::UNLOCK_MAGIC_KEY;
    if (!_isUnlock) {
        if (_image) _image->color = _inactiveColor;
        if (_image_Lock) _image_Lock->SetActive(true);
        Show(_text_MagicKey_Count, false);
        Show(_text_On, false);
        Show(_text_Off, false);
        if (_effect) _effect->SetActive(false);
        return;
    }
    if (_image) _image->color = _activeColor;
    if (_image_Lock) _image_Lock->SetActive(false);
    Show(_text_MagicKey_Count, true);
    ShowSwitch(record.MagicKey_On() == 1);
}

void MagicKeyButton::Update_UI() {
    Log::Info("[MagicKeyButton] Update_UI()");
    if (!_text_MagicKey_Count) return;
    // The count is written even while the label is hidden by the lock, so it is ready when
    // Check_Active shows it.
    _text_MagicKey_Count->text = "x" + std::to_string(GameRecord::Instance().MagicKey());
    if (LocalizationManager* loc = LocalizationManager::instance)
        _text_MagicKey_Count->fontId = loc->GetFont_TextMesh();
}

void MagicKeyButton::OnButton_MagicKey() {
    Log::Info("[MagicKeyButton] OnButton_MagicKey()");
    if (!_isUnlock) {
        if (_uiManager) _uiManager->OnButton_Shop();
        return;
    }
    GameRecord& record = GameRecord::Instance();
    // Any stored value other than 1 counts as off, so a press then stores 1.
    const int on = record.MagicKey_On() == 1 ? 0 : 1;
    record.SetMagicKey_On(on);
    ShowSwitch(on == 1);
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->hitButton_02, true, 1.0f);
}

}  // namespace nc
