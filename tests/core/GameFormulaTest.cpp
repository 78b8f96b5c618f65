// The rebirth luck formulas.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameConstant.h"
#include "core/GameFormula.h"

namespace nc {
namespace {

// The first five rebirths give 5 + 4 + 3 + 2 + 1 = 15 and each later one gives 1, so 49 rebirths
// make 15 + 44 = 59. The total stops at 60, though the single value stays 1.
TEST(GameFormula, LuckByRebirthCount) {
    struct Case {
        int n, lucky, total;
    };
    static constexpr Case kCases[] = {
        {-3, 0, 0}, {0, 0, 0},  {1, 5, 5},   {2, 4, 9},   {3, 3, 12},  {4, 2, 14},
        {5, 1, 15}, {6, 1, 16}, {49, 1, 59}, {50, 1, 60}, {51, 1, 60}, {400, 1, 60},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GameFormula::Get_Lucky(c.n), c.lucky) << c.n;
        EXPECT_EQ(GameFormula::Get_TotalLucky(c.n), c.total) << c.n;
    }
}

TEST(GameFormula, TotalLuckIsTheCappedRunningSumOfEachRebirthsLuck) {
    int sum = 0;
    // Runs well past the fiftieth rebirth, where the total stops growing.
    for (int n = 1; n <= 120; ++n) {
        sum += GameFormula::Get_Lucky(n);
        EXPECT_EQ(GameFormula::Get_TotalLucky(n), std::min(sum, GameConstant::MAX_REBIRTH_LUCKY)) << n;
    }
}

}  // namespace
}  // namespace nc
