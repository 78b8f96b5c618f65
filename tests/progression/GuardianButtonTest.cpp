// The guardian entry's gem price for more time.
#include <gtest/gtest.h>

#include "progression/GuardianButton.h"

namespace nc {
namespace {

// Whole steps alone count: 3600 seconds hold three full 901s, so id 7 costs 80 + 3 * 40 = 200,
// while 1801 is one second short of a second step and costs 120.
TEST(GuardianButtonRules, TheGemPriceRisesOneStepForEveryFull901SecondsLeft) {
    const struct {
        int id, showTime, price;
    } cases[] = {
        {7, 900, 80},  {7, 1801, 120}, {7, 3600, 200}, {7, 0, 80},     {0, 0, 10},
        {0, 900, 10},  {0, 901, 15},   {2, 1802, 20},  {3, 901, 30},   {4, 0, 20},
        {5, 1802, 70}, {6, 901, 80},   {8, 0, 80},     {-1, 901, 120},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuardianButton::GetCost_Gem(c.id, c.showTime), c.price) << c.id << " at " << c.showTime;
}

}  // namespace
}  // namespace nc
