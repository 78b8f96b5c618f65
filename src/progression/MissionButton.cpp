/*
 * Runs one mission entry from its stored level to the claim of its gems. LoadData has to run
 * before the entry is enabled, or the ladder is shown from level 0. Check_Mission compares the
 * lifetime counter with the current target and arms the claim through _isComplete_Mission;
 * OnClick_Reward pays, raises _level, redraws and checks again. Targets, rewards, stars and bar
 * are all derived from _level, so only that number is saved.
 */
#include "progression/MissionButton.h"

#include <algorithm>
#include <string>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedLookup.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr int kLastLadderLevel = MissionButton::kLadderLength - 1;
constexpr float kParticleDepth = 0.0f;
constexpr float kMaxVolumeScale = 1.0f;
constexpr const char* kUnknownTypeText = "Text Error!!!";

// One row per mission type; the row order must match the cases of GetMissionStat, since both are
// selected by the same number. stepAboveLadder is added to the target for each level past the last
// table entry, and 0 keeps the target flat.
struct MissionKind {
    const char* counterKey;
    const char* textKey;
    int stepAboveLadder;
};

// By mission type.
constexpr MissionKind kKinds[MissionButton::kMissionTypeCount] = {
    {"TotalTapCount", "MISSION_TAP", 200000},    {"Total_Chest_Open", "MISSION_CHEST", 2500},
    {"Total_Use_Potion", "MISSION_POTION", 0},   {"Total_Npc_Kill", "MISSION_NPC", 1600},
    {"TotalRewardAdCount", "MISSION_AD", 400},   {"TotalBlitzCount", "MISSION_BLITZ", 160},
    {"TotalRebirthCount", "MISSION_REBIRTH", 0},
};

// Guards each index into kKinds, because the type is a scene value that could lie outside the
// table.
bool KnownType(int missionType) {
    return missionType >= 0 && missionType < MissionButton::kMissionTypeCount;
}

void SetActive(Button* button, bool active) {
    if (button) button->gameObject().SetActive(active);
}

// The star's graphic shows while the toggle is on.
void SetStar(Toggle* star, bool on) {
    if (!star) return;
    // Set without notifying, so redrawing a star does not run the toggle's change handlers.
    star->SetIsOnWithoutNotify(on);
    if (Transform* mark = star->transform().Find("Checkmark")) mark->gameObject().SetActive(on);
}

void TintStar(Toggle* star, Color color) {
    if (!star) return;
    if (Transform* mark = star->transform().Find("Checkmark"))
        if (auto* image = mark->gameObject().GetComponent<Image>()) image->color = color;
}

}  // namespace

// --- the rules -------------------------------------------------------------------------------

const char* MissionButton::CounterKey(int missionType) {
    return KnownType(missionType) ? kKinds[missionType].counterKey : nullptr;
}

const char* MissionButton::TextKey(int missionType) {
    return KnownType(missionType) ? kKinds[missionType].textKey : nullptr;
}

int MissionButton::TargetStep(int missionType) {
    return KnownType(missionType) ? kKinds[missionType].stepAboveLadder : 0;
}

// Reads the live counter on every call, so nothing here has to be kept in step with it; an unknown
// type reads as 0.
int MissionButton::GetMissionStat(int missionType) {
    const GameRecord& record = GameRecord::Instance();
    switch (missionType) {
        case 0:
            return record.TotalTapCount();
        case 1:
            return record.Total_Chest_Open();
        case 2:
            return record.Total_Use_Potion();
        case 3:
            return record.Total_Npc_Kill();
        case 4:
            return record.TotalRewardAdCount();
        case 5:
            return record.TotalBlitzCount();
        case 6:
            return record.TotalRebirthCount();
        default:
            return 0;
    }
}

int MissionButton::Get_TargetScore(int level) const {
    level = std::max(level, 0);
    if (level < kLadderLength) return _targetScore[static_cast<size_t>(level)];
    // Beyond the table the target grows in a straight line: for type 1 at level 26 it is the last
    // target plus 2 * 2500 = 5000. The sum is done in 64 bits so it cannot overflow before it is
    // capped.
    const int64_t target = static_cast<int64_t>(_targetScore[kLastLadderLevel]) +
                           static_cast<int64_t>(level - kLastLadderLevel) * TargetStep(_missionType);
    // A ladder stretched that far asks for more than any counter can hold.
    return static_cast<int>(std::min<int64_t>(target, INT32_MAX));
}

int MissionButton::Get_Reward(int level) const {
    // Levels past the table keep paying the last reward.
    return _reward[static_cast<size_t>(std::clamp(level, 0, kLastLadderLevel))];
}

std::string MissionButton::GroupedNumber(int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Works from the right so that earlier insertions do not shift later positions: 1234567 has 7
    // digits, so commas go in at 4 and then 1, giving 1,234,567. Stopping at 0 avoids a leading
    // comma on 123.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return negative ? "-" + digits : digits;
}

// Measures progress from the previous target, not from zero: with targets 100 and 300, a counter
// of 150 gives 50 / 200 = 0.25. Level 0 has no previous target and is measured from zero.
float MissionButton::BarValue(int counter) const {
    if (_level <= 0) {
        const int first = Get_TargetScore(0);
        return first > 0 ? static_cast<float>(counter) / static_cast<float>(first) : 1.0f;
    }
    const int64_t from = Get_TargetScore(_level - 1);
    const int64_t span = static_cast<int64_t>(Get_TargetScore(_level)) - from;
    // Two levels with one target (the potion ladder above its last level) count as reached.
    if (span <= 0) return 1.0f;
    return static_cast<float>(counter - from) / static_cast<float>(span);
}

Color MissionButton::TierColor(int p) const {
    // Integer division gives the tier: 7 / 5 = 1 selects B, and an index of 20 or more falls
    // through to E.
    switch (p / 5) {
        case 0:
            return _LevelColor_A;
        case 1:
            return _LevelColor_B;
        case 2:
            return _LevelColor_C;
        case 3:
            return _LevelColor_D;
        default:
            return _LevelColor_E;
    }
}

// --- data ------------------------------------------------------------------------------------

void MissionButton::LoadData() {
    Log::Info("<color=blue>[MissionButton] LoadData()</color>");
    _level = GameRecord::Instance().GetArrayInt(PrefKeys::Mission_Level, _missionType);
    // A damaged record: a level outside the ladder is no level the entry can show.
    if (_level < 0 || _level > MAX_LEVEL) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, if MAX_LEVEL is negative.
        const int kept = std::clamp(_level, 0, std::max(MAX_LEVEL, 0));
        Log::Warning("[MissionButton] LoadData() Mission_Level" + std::to_string(_missionType) + " holds " +
                     std::to_string(_level) + "; read as " + std::to_string(kept));
        // Corrected in memory only; the record keeps its old value until SaveData runs.
        _level = kept;
    }
}

void MissionButton::SaveData() {
    Log::Info("<color=blue>[MissionButton] SaveData()</color>");
    GameRecord::Instance().SetArrayInt(PrefKeys::Mission_Level, _missionType, _level);
}

bool MissionButton::IsActiveButton() const {
    // Asks the counter directly instead of _isComplete_Mission, so the answer is current even if
    // Check_Mission has not run since the counter rose. Test mode does not affect it.
    return _level < MAX_LEVEL && GetMissionStat(_missionType) >= Get_TargetScore(_level);
}

// --- claiming --------------------------------------------------------------------------------

void MissionButton::Check_Mission() {
    if (_level >= MAX_LEVEL) return;
    // Test mode skips the counter, so each level below MAX_LEVEL can be claimed.
    if (!_IsTestMode && GetMissionStat(_missionType) < Get_TargetScore(_level)) return;
    if (_button_Normal) _button_Normal->interactable = true;
    _isComplete_Mission = true;
}

void MissionButton::OnClick_Reward() {
    // The flag, not just the button's state, guards the payment, so a call without a completed
    // mission pays nothing.
    if (_level >= MAX_LEVEL || !_isComplete_Mission) return;
    if (_click)
        _click->AddGem(Get_Reward(_level));
    else
        Log::Warning("[MissionButton] OnClick_Reward() no wallet for the gems");
    // Raised only after the payment, because Get_Reward must see the level being claimed.
    _level = std::min(_level + 1, MAX_LEVEL);
    Create_Particle();
    Update_UI();
    // Disarm first, then check again: Check_Mission only ever arms. If the counter already passes
    // the next target, the button is ready again at once and several levels can be claimed in a
    // row.
    if (_button_Normal) _button_Normal->interactable = false;
    _isComplete_Mission = false;
    Check_Mission();
    SaveData();
    GameRecord::Instance().SaveNow();
}

void MissionButton::Create_Particle() {
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) {
        Vector3 at = _button_Normal ? _button_Normal->transform().position() : transform().position();
        // Only x and y follow the button; the depth is fixed before the effect is placed.
        at.z = kParticleDepth;
        if (GameObject* effect = hub->GetObjectFromPool(kParticlePool, at, Quaternion::Identity())) {
            if (effectLayer) {
                effect->transform().SetParent(&effectLayer->transform(), true);
                effect->transform().SetAsLastSibling();
            }
            hub->ReturnObjectToPool_Delayed(effect, kParticleSeconds);
        }
    }
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->hitItem, true, kMaxVolumeScale);
}

// --- the entry -------------------------------------------------------------------------------

void MissionButton::Update_UI() {
    // From here on a finished ladder is a level equal to MAX_LEVEL, which has no reward or target
    // of its own to show.
    const bool finished = _level >= MAX_LEVEL;
    SetActive(_button_Normal, !finished);
    SetActive(_button_Complete, finished);
    if (!finished && _text_ButtonNormal) {
        _text_ButtonNormal->text = std::to_string(Get_Reward(_level)) + Localized("UNIT_GEM");
        SetFont(_text_ButtonNormal, &LocalizationManager::GetFont_Dynamic);
    }

    if (_text_itemName) {
        // A finished ladder keeps showing the target of its last level.
        const int shown = std::min(_level, MAX_LEVEL - 1);
        const char* key = TextKey(_missionType);
        _text_itemName->text = (key ? Localized(key) : std::string(kUnknownTypeText)) + " " +
                               GroupedNumber(Get_TargetScore(shown)) + Localized("UNIT_COUNT");
        SetFont(_text_itemName, &LocalizationManager::GetFont_Dynamic);
    }

    // Replays the levels in order so later tiers paint over earlier ones. At level 7, levels 0 to
    // 4 light all five stars in A, then 5 and 6 repaint the first two in B. At level 3, three
    // stars are lit and the other two are switched off.
    for (int i = 0; i < MAX_LEVEL; ++i) {
        if (i < _level) {
            // Past level 24 the tiers start over: level 25 gives p = 0 and repaints the first star
            // in A.
            const int p = i % kLadderLength;
            Toggle* star = _toggle_Star[static_cast<size_t>(p % kStarCount)];
            TintStar(star, TierColor(p));
            // Only the first lap needs to switch stars on; later laps find them lit and change
            // just the colour.
            if (p < kStarCount) SetStar(star, true);
        } else if (i < kStarCount) {
            SetStar(_toggle_Star[static_cast<size_t>(i)], false);
        }
    }

    const int counter = GetMissionStat(_missionType);
    if (_text_Slider) {
        _text_Slider->text = GroupedNumber(counter);
        SetFont(_text_Slider, &LocalizationManager::GetFont);
    }
    // A finished ladder shows a full bar without computing a span.
    if (_slider_Score) _slider_Score->SetValue(finished ? 1.0f : BarValue(counter));
}

void MissionButton::OnEnable() {
    Check_Mission();
    Update_UI();
}

}  // namespace nc
