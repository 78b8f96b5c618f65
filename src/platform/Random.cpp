#include "platform/Random.h"

namespace nc {
namespace {

// xoshiro256** (Blackman and Vigna): small, fast and specified bit for bit, so a seed gives the
// same game on every platform, which std:: distributions do not promise.
struct Xoshiro256 {
    uint64_t s[4];
};

constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;

constexpr uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Xoshiro256 Seeded(uint64_t seed) {
    Xoshiro256 state{};
    for (uint64_t& word : state.s) word = SplitMix64(seed);
    return state;
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

Xoshiro256 g_state = Seeded(kDefaultSeed);

}  // namespace

void Random::InitState(uint64_t seed) {
    g_state = Seeded(seed);
}

uint64_t Random::Next() {
    uint64_t* s = g_state.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits in 32 bits even for the full int range.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased with, almost always, a single draw.
    uint64_t product = (Next() >> 32) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            product = (Next() >> 32) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 24 bits map exactly onto [0, 1] with both ends reachable.
    const float u = static_cast<float>(Next() >> 40) / 16777215.0f;
    const double value = static_cast<double>(minInclusive) +
                         (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * u;
    // Rounding to float must not step outside the two ends.
    const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    const float result = static_cast<float>(value);
    return result < lo ? lo : (result > hi ? hi : result);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace nc
