/*
 * Turns each buying step of a held press into one purchase on the chest entry, if one is set.
 */
#include "progression/UpgradeButton.h"

#include "progression/UpgradeChest.h"

namespace nc {

void UpgradeButton::BuyOneStep() {
    if (_upgradeChest) _upgradeChest->OnButton_Upgrade();
}

}  // namespace nc
