// The birds' reward formulas: the gem offer by rebirths and pick, the gold factor's range.
#include <gtest/gtest.h>

#include "field/BirdManager.h"

namespace nc {
namespace {

TEST(BirdReward, TheGemOfferIsTheRebirthBonusCappedAt80PlusThePick) {
    struct Case {
        int rebirths, pick, gems;
    };
    for (const Case& c : {Case{0, 0, 30}, Case{0, 1, 40}, Case{0, 2, 50}, Case{1, 0, 40}, Case{7, 2, 120},
                          Case{8, 0, 110}, Case{8, 2, 130}, Case{30, 1, 120}}) {
        SCOPED_TRACE(c.rebirths);
        EXPECT_EQ(BirdManager::GemRewardOf(c.rebirths, c.pick), c.gems) << "pick " << c.pick;
    }
}

TEST(BirdReward, TheGoldFactorStartsAt300And60MoreARebirthUpToSeven) {
    struct Case {
        int rebirths, low;
    };
    for (const Case& c : {Case{0, 300}, Case{1, 360}, Case{6, 660}, Case{7, 720}, Case{40, 720}})
        EXPECT_EQ(BirdManager::GoldFactorLow(c.rebirths), c.low) << c.rebirths << " rebirths";
}

}  // namespace
}  // namespace nc
