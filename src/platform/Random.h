// The game's one random generator (seedable, identical sequences on every platform).
//
// Range(int a, int b) draws from a to b - 1 (b excluded; a when b <= a).
// Range(float a, float b) draws from a to b, both included.
#pragma once

#include <cstdint>

namespace nc {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // A float from 0 to 1, both included.
    static float Value();
    // The raw 64-bit draw, for code that needs its own mapping.
    static uint64_t Next();
};

}  // namespace nc
