/*
 * Turns each buying step of a held press into one gold skill upgrade; with no entry set, the step
 * does nothing.
 */
#include "progression/SkillButtonAuto.h"

#include "progression/SkillButton.h"

namespace nc {

void SkillButtonAuto::BuyOneStep() {
    if (_skillButton) _skillButton->OnClick_Upgrade();
}

}  // namespace nc
