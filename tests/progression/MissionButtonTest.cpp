// The mission ladders' rules: targets above the ladder's last level by the type's step,
// rewards that stay at the last level's, the thousands grouping and the stars' tiers.
#include <gtest/gtest.h>

#include <numeric>

#include "progression/MissionButton.h"

namespace nc {
namespace {

MissionButton Ladder(int type) {
    MissionButton m;
    m._missionType = type;
    m.MAX_LEVEL = 40;
    for (int k = 0; k < MissionButton::kLadderLength; ++k) {
        m._targetScore[static_cast<size_t>(k)] = 100 * (k + 1);
        m._reward[static_cast<size_t>(k)] = k + 1;
    }
    return m;
}

TEST(MissionRules, TargetsAboveTheLadderRiseByTheTypesStep) {
    struct Case {
        int type, step;
    };
    const Case cases[] = {{0, 200000}, {1, 2500}, {2, 0}, {3, 1600}, {4, 400}, {5, 160}, {6, 0}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const MissionButton m = Ladder(c.type);
        EXPECT_EQ(m.Get_TargetScore(24), 2500);
        EXPECT_EQ(m.Get_TargetScore(30), 2500 + 6 * c.step);
        EXPECT_EQ(m.Get_Reward(30), 25) << "the reward stays the last level's";
        EXPECT_EQ(m.Get_TargetScore(3), 400);
        EXPECT_EQ(m.Get_Reward(3), 4);
    }
    // So far up that the sum passes what a counter holds: the target stays out of reach.
    EXPECT_EQ(Ladder(0).Get_TargetScore(100000), INT32_MAX);
}

TEST(MissionRules, NumbersAreGroupedInThousands) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {80000, "80,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(MissionButton::GroupedNumber(value), text);
}

TEST(MissionRules, TheBarIsTheShareOfTheWayInSinglePrecision) {
    MissionButton m = Ladder(0);
    m._level = 0;
    EXPECT_FLOAT_EQ(m.BarValue(50), 0.5f);
    m._level = 3;  // from 300 to 400
    EXPECT_FLOAT_EQ(m.BarValue(333), static_cast<float>(33) / static_cast<float>(100));
    m._level = 30;  // potions: two levels with one target
    m._missionType = 2;
    EXPECT_FLOAT_EQ(m.BarValue(2500), 1.0f);
}

TEST(MissionRules, EachFifthOfTheLadderHasItsTierColour) {
    MissionButton m;
    m._LevelColor_A = Color{0.1f, 0, 0, 1};
    m._LevelColor_B = Color{0.2f, 0, 0, 1};
    m._LevelColor_C = Color{0.3f, 0, 0, 1};
    m._LevelColor_D = Color{0.4f, 0, 0, 1};
    m._LevelColor_E = Color{0.5f, 0, 0, 1};
    const std::pair<int, float> cases[] = {{0, 0.1f},  {4, 0.1f},  {5, 0.2f},
                                           {14, 0.3f}, {15, 0.4f}, {24, 0.5f}};
    for (auto [p, r] : cases) EXPECT_EQ(m.TierColor(p).r, r) << p;
}

}  // namespace
}  // namespace nc
