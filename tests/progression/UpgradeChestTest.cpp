// The chest entry's rules: level-up prices of the three chest types across every band, the
// picture grade, the level label with its milestone, which new levels play the milestone
// effect, and when the tutorial is told to present magic keys.
#include <gtest/gtest.h>

#include <string>

#include "economy/Click.h"
#include "platform/BigInteger.h"
#include "progression/UpgradeChest.h"

namespace nc {
namespace {

TEST(UpgradeChestRules, LevelUpPricesFollowTheBandsOfEachChestType) {
    struct Case {
        int type, level;
        const char* price;
    };
    const Case cases[] = {
        // Human chests.
        {0, 1, "120"},
        {0, 2, "480"},
        {0, 9, "120000"},
        {0, 10, "230000"},
        {0, 29, "20000000"},
        {0, 30, "39000000"},  // the base price unchanged: a jump from 6/10
        {0, 79, "9600000000"},
        {0, 80, "13000000000"},  // from 50/10 to 65/10
        {0, 100, "110000000000"},
        {0, 189, "62000000000000"},
        {0, 190, "70000000000000"},
        {0, 398, "62000000000000000"},
        // Level 0 and below take the base price as it is.
        {0, 0, "200"},
        {0, -1, "600"},
        // Sky and devil chests are priced as if 17 and 35 levels higher.
        {1, 1, "2000000"},
        {2, 1, "32000000"},
        {1, 0, "3900000"},
        {2, 380, "67000000000000000"},
        // An unknown type is priced as a human chest.
        {7, 1, "120"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeChest::LevelUpPrice(c.type, c.level).ToString(), c.price)
            << "type " << c.type << " level " << c.level;
}

// The entry keeps its last price: a purchase, a rebirth or another chest type must each be
// priced afresh, back and forth.
TEST(UpgradeChestRules, TheButtonWeighsTheGoldAgainstThePriceOfTheLevelAndTypeItHasNow) {
    Click click;
    UpgradeChest entry;
    entry._click = &click;
    struct Step {
        int type, level;
    };
    const Step steps[] = {{0, 1}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 1}, {0, 398}, {2, 398}};
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "type " << step.type << " level " << step.level);
        entry._chestType = step.type;
        entry._level = step.level;
        const BigInteger price = UpgradeChest::LevelUpPrice(step.type, step.level);
        click._bigInt_Gold = price - BigInteger(1);
        EXPECT_FALSE(entry.IsActiveButton());
        click._bigInt_Gold = price;
        EXPECT_TRUE(entry.IsActiveButton());
        EXPECT_EQ(entry._cost, price);
        EXPECT_EQ(entry.Get_LevelUpCoin(step.level), price);
        EXPECT_EQ(entry.Get_LevelUpCoin(step.level + 1),
                  UpgradeChest::LevelUpPrice(step.type, step.level + 1));
    }
}

TEST(UpgradeChestRules, EveryPriceKeepsTwoLeadingDigitsAndNeverFalls) {
    for (int type = 0; type < 3; ++type) {
        BigInteger previous(0);
        for (int level = 1; level < 399; ++level) {
            const std::string digits = UpgradeChest::LevelUpPrice(type, level).ToString();
            ASSERT_EQ(digits.find_first_not_of('0', 2), std::string::npos)
                << type << " " << level << " " << digits;
            const BigInteger price = BigInteger::Parse(digits);
            EXPECT_GE(price, previous) << "type " << type << " level " << level;
            previous = price;
        }
    }
}

TEST(UpgradeChestRules, PictureGradeRisesByTensThenTwentiesThenStops) {
    const std::pair<int, int> cases[] = {{0, 0},    {9, 0},    {10, 1},   {199, 19}, {200, 20},
                                         {219, 20}, {220, 21}, {299, 24}, {300, 25}, {399, 25}};
    for (auto [level, grade] : cases) EXPECT_EQ(UpgradeChest::Get_SpriteIndex(level), grade) << level;
}

TEST(UpgradeChestRules, LevelLabelNamesTheNextMilestone) {
    struct Case {
        int level, rebirthActive;
        const char* text;
    };
    const Case cases[] = {
        {0, 99, "Lv.0/10"},
        {15, 99, "Lv.15/20"},
        {98, 99, "Lv.98/100"},
        {99, 99, "<color=blue>Lv.99/100</color>"},  // rebirth counts from here
        {199, 400, "Lv.199/200"},
        {200, 400, "Lv.200/220"},
        {210, 400, "Lv.210/220"},
        {299, 400, "Lv.299/300"},
        {350, 400, "Lv.350/399"},
        {398, 400, "Lv.398/399"},
        {399, 99, "<color=blue>Lv.399/ MAX</color>"},
        {399, 400, "<color=blue>Lv.399/ MAX</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeChest::LevelLabel(c.level, c.rebirthActive), c.text) << c.level;
}

TEST(UpgradeChestRules, MilestoneEffectPlaysOnEveryTenthThenTwentiethLevelUpToThreeHundred) {
    for (int level = 1; level <= 399; ++level) {
        const bool expected =
            (level <= 200 && level % 10 == 0) || (level > 200 && level <= 300 && level % 20 == 0);
        EXPECT_EQ(UpgradeChest::IsMilestoneLevel(level), expected) << level;
    }
}

TEST(UpgradeChestRules, MagicKeysArePresentedWhenTheSixthChestOfAFirstRunIsOwned) {
    struct Case {
        bool flagged;
        int rebirths, owned;
        bool expected;
    };
    const Case cases[] = {
        {false, 0, 6, true},  {false, 0, 5, false}, {false, 0, 7, false},
        {false, 1, 6, false}, {true, 0, 6, false},  {false, -1, 6, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeChest::ShouldUnlockMagicKey(c.flagged, c.rebirths, c.owned), c.expected)
            << c.flagged << " " << c.rebirths << " " << c.owned;
}

}  // namespace
}  // namespace nc
