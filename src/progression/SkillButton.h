// A skill entry of the upgrade window. The gold skill (entry 0) produces the idle income; the
// seven gem skills lengthen boosts and shorten gauges. This holds the entry's level and the
// income it yields; the window's buying and labels join it with the upgrade window.
#pragma once

#include "platform/BigInteger.h"
#include "platform/Component.h"

namespace nc {

class SkillButton : public ComponentOf<SkillButton> {
public:
    int _skillId = 0;  // 0 to 7
    int _level = 0;

    // Seeds skills 1 to 7 with level 1 when their key is missing, then reads the level.
    void LoadData();
    void SaveData();
    // Gold per second of the gold skill at its level: L(L+1)/2; 0 for the gem skills.
    BigInteger GetGPS() const;
};

}  // namespace nc
