// The resets a rebirth performs, as one registry: every component that a rebirth sets back
// registers its reset for the time it is on the field, and the rebirth runs them all with
// Run(), in the order of Rank. A new subsystem that a rebirth must set back adds its rank and
// registers; the rebirth itself does not change. See StepRegistry for the rules.
//
// What a rebirth keeps (gems, magic keys, gem skills, maps, the collection, missions, guardians,
// lifetime counters) registers nothing here.
#pragma once

#include <string_view>

#include "platform/StepRegistry.h"

namespace nc {

class RebirthResets {
public:
    // The order of the resets, lower first.
    struct Rank {
        static constexpr int UIManager = 100;      // the potion and blitz timers end
        static constexpr int Click = 200;          // gold to 0, auto tap off, the chests set back
        static constexpr int AutoGold = 300;       // the gold skill to level 1, idle gold stops
        static constexpr int ObjectPoolHub = 400;  // everything pooled comes off the field
    };

    static StepRegistry& Steps();
    static void Register(std::string_view name, int rank, const Component& owner, StepRegistry::Step step) {
        Steps().Register(name, rank, owner, std::move(step));
    }
    static void Unregister(std::string_view name, const Component& owner) { Steps().Unregister(name, owner); }
    // Runs every registered reset, in order.
    static void Run();
};

}  // namespace nc
