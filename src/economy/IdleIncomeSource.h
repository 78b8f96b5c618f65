// The entries of the upgrade lists that the idle income adds up: a skill pays gold per second, a
// map background raises the sum by a percent. Each loads its own level.
#pragma once

#include "platform/BigInteger.h"
#include "platform/Component.h"

namespace nc {

class IncomeSkill : public AbstractComponentOf<IncomeSkill> {
public:
    virtual void LoadData() = 0;
    // Gold per second while owned, 0 while not.
    virtual BigInteger OwnedGoldPerSec() const = 0;
    // Rebirth puts the gold skill back to its first level.
    virtual void SetLevel(int level) = 0;
};

class IncomeMap : public AbstractComponentOf<IncomeMap> {
public:
    virtual void LoadData() = 0;
    // The percent added while owned, 0 while not.
    virtual int OwnedPercent() const = 0;
};

}  // namespace nc
