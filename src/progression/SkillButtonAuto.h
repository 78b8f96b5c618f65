// The press-and-hold buyer on the gold skill's button, timed as the chest buttons are (see
// HoldToBuy).
#pragma once

#include "progression/HoldToBuy.h"

namespace nc {

class SkillButton;

class SkillButtonAuto : public ComponentOf<SkillButtonAuto, HoldToBuy> {
public:
    // Scene value: the gold skill entry.
    SkillButton* _skillButton = nullptr;

protected:
    void BuyOneStep() override;
};

}  // namespace nc
