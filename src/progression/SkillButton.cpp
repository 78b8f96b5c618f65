#include "progression/SkillButton.h"

#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace nc {

namespace {

constexpr int kSkillCount = 8;

// "Skill_Level_01" for skill 0 up to "Skill_Level_08" for skill 7.
std::string LevelKey(int skillId) {
    return "Skill_Level_0" + std::to_string(skillId + 1);
}

bool ValidId(int skillId) {
    return skillId >= 0 && skillId < kSkillCount;
}

}  // namespace

void SkillButton::LoadData() {
    if (!ValidId(_skillId)) {
        Log::Error("[SkillButton] LoadData() skill id " + std::to_string(_skillId) +
                   " is not 0 to 7; level 0");
        _level = 0;
        return;
    }
    const std::string key = LevelKey(_skillId);
    // The gem skills start at level 1; the gold skill starts locked.
    if (_skillId > 0 && !Prefs::HasKey(key)) Prefs::SetInt(key, 1);
    _level = Prefs::GetInt(key, 0);
}

void SkillButton::SaveData() {
    if (!ValidId(_skillId)) {
        Log::Error("[SkillButton] SaveData() skill id " + std::to_string(_skillId) +
                   " is not 0 to 7; not saved");
        return;
    }
    Prefs::SetInt(LevelKey(_skillId), _level);
}

BigInteger SkillButton::GetGPS() const {
    if (_skillId != 0) return BigInteger(0);
    const BigInteger level(static_cast<int64_t>(_level));
    return level * (level + 1) / 2;
}

}  // namespace nc
