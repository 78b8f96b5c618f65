// The press-and-hold buyer on a chest entry's buy button (see HoldToBuy for the timing).
#pragma once

#include "progression/HoldToBuy.h"

namespace nc {

class UpgradeChest;

class UpgradeButton : public ComponentOf<UpgradeButton, HoldToBuy> {
public:
    // Scene value.
    UpgradeChest* _upgradeChest = nullptr;

protected:
    void BuyOneStep() override;
};

}  // namespace nc
