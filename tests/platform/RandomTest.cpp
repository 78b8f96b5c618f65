/*
 * Checks the seeded generator behind Random: that a seed repeats its sequence, and which values
 * the integer, float and 0-to-1 draws may return. The generator's state is shared by all callers,
 * so each test seeds it before drawing. With fixed seeds the statistical checks give the same
 * result on each run, and their bounds only need to fit those sequences.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace nc {
namespace {

std::vector<uint64_t> Draws(uint64_t seed, int count) {
    Random::InitState(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Next());
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    const std::vector<uint64_t> first = Draws(42, 200);
    EXPECT_EQ(Draws(42, 200), first);
    EXPECT_NE(Draws(43, 200), first);
    EXPECT_NE(Draws(0, 200), first);

    // The mapped draws follow the seed as well.
    auto mixed = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<double> out;
        // Storing as double keeps both the int and the float draws exact, so the two runs can be
        // compared with ==.
        for (int i = 0; i < 100; ++i) {
            out.push_back(Random::Range(0, 1000));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    EXPECT_EQ(mixed(7), mixed(7));
}

TEST(RandomTest, SeedZeroStillDrawsVariedNumbers) {
    // An all-zero xoshiro state would draw zeros for ever.
    const std::vector<uint64_t> draws = Draws(0, 64);
    int zeros = 0;
    // Adds one per zero draw. A single zero is a legitimate value, so only a second one fails.
    for (uint64_t d : draws) zeros += d == 0;
    EXPECT_LT(zeros, 2);
}

TEST(RandomTest, IntRangeExcludesTheUpperEndAndCoversTheRest) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {
        {0, 10}, {-5, 5}, {1, 3}, {7, 8}, {-2147483647 - 1, -2147483647 - 1 + 6}, {INT_MAX - 4, INT_MAX}};
    Random::InitState(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        // The upper end is excluded, so the span is also the number of possible values: -5..5
        // gives 10 slots, with -5 in slot 0 and 4 in slot 9.
        const int span = c.b - c.a;
        std::vector<int> seen(static_cast<size_t>(span), 0);
        const int draws = 2000 * span;
        for (int i = 0; i < draws; ++i) {
            const int v = Random::Range(c.a, c.b);
            // These must be ASSERTs: a value outside the range would index outside seen.
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++seen[static_cast<size_t>(v - c.a)];
        }
        // Fixed seed: each value comes up roughly its share (2000 draws each).
        for (int count : seen) {
            EXPECT_GT(count, 1700);
            EXPECT_LT(count, 2300);
        }
    }
}

TEST(RandomTest, IntRangeOfTheFullIntSpanStaysInside) {
    Random::InitState(5);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 10000; ++i) {
        // The width is 2^32 - 1, more than an int can hold, so arithmetic done in int would
        // overflow here.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, EmptyOrReversedIntRangeGivesTheLowerArgument) {
    Random::InitState(1);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The first argument comes back, not the smaller one: 5..3 gives 5.
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.0f, 1.0f},  {-2.5f, 2.5f},       {0.1f, 0.3f},
                          {3.0f, -1.0f}, {1e6f, 1e6f + 1.0f}, {5.0f, 5.0f}};
    Random::InitState(77);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        const float lo = c.a < c.b ? c.a : c.b;
        const float hi = c.a < c.b ? c.b : c.a;
        double sum = 0;
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The 2% scales with the width; the 1e-6 keeps a tolerance for 5..5, whose width is zero.
        EXPECT_NEAR(sum / draws, (static_cast<double>(lo) + hi) / 2, (hi - lo) * 0.02 + 1e-6);
    }
}

TEST(RandomTest, ValueReachesBothZeroAndOne) {
    // Both ends are drawn with probability 2^-24 each; this seed meets both within ~0.5M draws.
    Random::InitState(634);
    bool sawZero = false, sawOne = false;
    // Stops once both ends are seen; the cap of 2^27 draws only bounds a run that misses one.
    for (int i = 0; i < (1 << 27) && !(sawZero && sawOne); ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawZero = sawZero || v == 0.0f;
        sawOne = sawOne || v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

}  // namespace
}  // namespace nc
