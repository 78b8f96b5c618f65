/*
 * Turns the levels of the field chests into one yes or no, and lets that answer drive the button,
 * the description's colour and the effect together. OnEnable finds the button and effect first,
 * because Update_UI skips whichever is null. The levels are read only when asked for, so a chest
 * that levels up shows here at the next Update_UI.
 */
#include "progression/RebirthButton.h"

#include <string>

#include "core/GameRecord.h"
#include "economy/ChestData.h"
#include "economy/TreasureBox.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/RebirthTexts.h"
#include "services/TextFormat.h"

namespace nc {

namespace {
constexpr Color kActiveColor{0, 0.7f, 0.2f, 1};
constexpr Color kInactiveColor{0.2f, 0.2f, 0.2f, 1};
}  // namespace

bool RebirthButton::IsActiveButton() {
    GameObject* o = world().Find("ChestData");
    _chestData = o ? o->GetComponent<ChestData>() : nullptr;
    // With fewer chests than needed the answer is no, which also keeps the loop below inside the
    // list.
    if (!_chestData || _chestData->_chests.size() < static_cast<size_t>(kFieldChests)) return false;
    const int activeLevel = GameRecord::Instance().Rebirth_Active_Level();
    for (int i = 0; i < kFieldChests; ++i) {
        const TreasureBox* chest = _chestData->_chests[i];
        // One empty slot or one chest below the level is enough to refuse.
        if (!chest || chest->level() < activeLevel) return false;
    }
    return true;
}

void RebirthButton::Update_UI() {
    const bool active = IsActiveButton();
    if (_button) _button->interactable = active;
    if (_rebirthDesc) {
        _rebirthDesc->color = active ? kActiveColor : kInactiveColor;
        rebirth_text::Set(_rebirthDesc,
                          FormatWith(Localized("CONFIG_REBIRTH_DESC"),
                                     {std::to_string(GameRecord::Instance().Rebirth_Active_Level())}),
                          rebirth_text::Font::Dynamic);
    }
    if (_effect) _effect->SetActive(active);
}

void RebirthButton::OnEnable() {
    _button = gameObject().GetComponent<Button>();
    if (Transform* particle = transform().Find("Particle")) _effect = &particle->gameObject();
    Update_UI();
}

}  // namespace nc
