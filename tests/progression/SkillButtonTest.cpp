// The skill entries' rules: the gold skill's price and income, the gem prices with their steps,
// the enemy timer's single-precision price, the description forms with and without the maximum,
// and loading levels from the store, damaged ones included.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "economy/Click.h"
#include "platform/BigInteger.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "progression/SkillButton.h"

namespace nc {
namespace {

// Expected prices are decimal text because they outgrow a 32-bit int: level 80 already costs
// 13000000000. The prices in these rows have at most two significant digits, such as 460000 at
// level 10, and level 0 still has a price, 200.
TEST(SkillRules, GoldSkillPriceClimbsThroughItsBands) {
    const std::pair<int, const char*> cases[] = {
        {1, "300"},       {2, "1200"},         {10, "460000"},          {29, "34000000"},
        {30, "43000000"}, {80, "13000000000"}, {190, "70000000000000"}, {0, "200"},
    };
    for (auto [level, price] : cases) EXPECT_EQ(SkillButton::GoldPrice(level).ToString(), price) << level;
}

// Past level 16 the price is 280 + (level - 16) * step, so level 20 costs 280 + 4 * 20 = 360 or
// 280 + 4 * 30 = 400. At level 16 itself both steps give 280.
TEST(SkillRules, GemPricesRiseByTheirStepAfterLevelSixteen) {
    struct Case {
        int level, step, price;
    };
    const Case cases[] = {
        {1, 20, 40},   {2, 20, 42},   {5, 20, 60},   {16, 20, 280}, {17, 20, 300},
        {20, 20, 360}, {16, 30, 280}, {17, 30, 310}, {20, 30, 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkillButton::GemPrice(c.level, c.step), c.price) << c.level << "/" << c.step;
}

// Prices come in tens, so a single-precision result just under 2000 loses a whole ten and level 24
// costs 1990. Moving the formula to exact arithmetic would change the price and fail the rows for
// 24 and 49.
TEST(SkillRules, EnemyTimerPriceIsWorkedInSinglePrecision) {
    // 24 and 49 are where exact arithmetic would say 2000 and 7920.
    const std::pair<int, int> cases[] = {{1, 80},   {2, 90},    {3, 110},  {5, 170},
                                         {10, 430}, {24, 1990}, {49, 7910}};
    for (auto [level, price] : cases) EXPECT_EQ(SkillButton::NpcTimePrice(level), price) << level;
}

TEST(SkillRules, EachSkillIsPricedByItsOwnRule) {
    // Level 20 lies above 16, where the step begins to count, so a skill given the wrong step
    // shows up: 360 with step 20, 400 with step 30. Ids without a rule, here 8 and -1, cost 0.
    const int level = 20;
    EXPECT_EQ(SkillButton::CostOf(0, level), SkillButton::GoldPrice(level));
    for (int id : {1, 2, 4, 5}) EXPECT_EQ(SkillButton::CostOf(id, level), BigInteger(360)) << id;
    for (int id : {3, 7}) EXPECT_EQ(SkillButton::CostOf(id, level), BigInteger(400)) << id;
    EXPECT_EQ(SkillButton::CostOf(6, level), BigInteger(SkillButton::NpcTimePrice(level)));
    EXPECT_EQ(SkillButton::CostOf(8, level), BigInteger(0));
    EXPECT_EQ(SkillButton::CostOf(-1, level), BigInteger(0));
}

// The entry keeps its last price: a purchase, a rebirth or a change of skill must each be
// priced afresh, back and forth, for gold and for gems.
TEST(SkillRules, TheButtonWeighsThePurseAgainstThePriceOfTheLevelItHasNow) {
    Click click;
    SkillButton entry;
    entry._click = &click;
    struct Step {
        int skill, level;
    };
    // Neighbouring steps change the level, the skill or both. From {1, 18} to {3, 18} the level
    // stays while the price goes from 280 + 2 * 20 = 320 to 280 + 2 * 30 = 340, so a kept price
    // matched by level alone would wrongly accept 339 gems.
    const Step steps[] = {{0, 1}, {0, 2}, {0, 1}, {0, 40}, {1, 17}, {1, 18}, {3, 18}, {3, 1}, {6, 5}, {0, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "skill " << step.skill << " level " << step.level);
        entry._skillID = step.skill;
        entry._level = step.level;
        const BigInteger price = SkillButton::CostOf(step.skill, step.level);
        const bool gold = step.skill == 0;
        // std::stoi throws on a number above what an int holds, so gold prices stay BigInteger and
        // gem prices, a few hundred at these levels, are converted.
        const int gems = gold ? 0 : std::stoi(price.ToString());
        // One unit short must refuse, and the exact price below must be enough. The other currency
        // stays at zero, so an entry weighing the wrong purse would stay inactive even at the full
        // price.
        click._bigInt_Gold = gold ? price - BigInteger(1) : BigInteger(0);
        click._gem = gold ? 0 : gems - 1;
        EXPECT_FALSE(entry.IsActiveButton());
        click._bigInt_Gold = gold ? price : BigInteger(0);
        click._gem = gold ? 0 : gems;
        EXPECT_TRUE(entry.IsActiveButton());
        // _cost is read before GetCost() is called, so it shows the price that IsActiveButton()
        // itself left behind.
        EXPECT_EQ(entry._cost, price);
        EXPECT_EQ(entry.GetCost(), price);
    }
}

TEST(SkillRules, GoldSkillIncomeIsATriangleNumber) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 3}, {10, 55}};
    for (auto [level, gps] : cases) EXPECT_EQ(SkillButton::GetGPS(level), BigInteger(gps)) << level;
    SkillButton gold;
    gold._skillID = 0;
    gold._level = 10;
    EXPECT_EQ(gold.GetGPS(), BigInteger(55));
    // The next income is the gain from one more level, not the new total: level 11 gives 66, and
    // 66 - 55 = 11.
    EXPECT_EQ(gold.GetNextGPS(), BigInteger(11));
    SkillButton gem;
    gem._skillID = 3;
    gem._level = 10;
    EXPECT_EQ(gem.GetGPS(), BigInteger(0)) << "gem skill levels are no income";
}

// The shown value follows from the level: skill 1 gives 5 + 0.5 * level, so 5.5 at level 1 and 20
// at level 30. The row with level 51 and maximum 50 checks that a level past the maximum still
// takes the maximum form.
TEST(SkillRules, DescriptionsShowTheNextChangeOrTheMaximum) {
    struct Case {
        int id, level, max;
        const char* text;
        bool maxForm;
    };
    const Case cases[] = {
        {0, 10, -1, "+11 /sec", false},
        {0, 0, -1, "+1 /sec", false},
        {1, 1, 30, "5.5sec → 6sec", false},
        {1, 2, 30, "6sec → 6.5sec", false},
        {1, 30, 30, "+20sec, <color=blue>MAX</color>", true},
        {2, 1, 30, "25sec → 30sec", false},
        {2, 30, 30, "+170sec, <color=blue>MAX</color>", true},
        {3, 1, 50, "0% → -1%", false},
        {3, 12, 50, "-11% → -12%", false},
        {3, 50, 50, "-49% , <color=blue>MAX</color>", true},
        {7, 2, 50, "-1% → -2%", false},
        {7, 51, 50, "-50% , <color=blue>MAX</color>", true},
        {4, 1, 30, "10sec → 12sec", false},
        {5, 30, 30, "+68sec, <color=blue>MAX</color>", true},
        {6, 1, 41, "45sec → 44.5sec", false},
        {6, 2, 41, "44.5sec → 44sec", false},
        {6, 41, 41, "25sec, <color=blue>MAX</color>", true},
        {1, 100, -1, "55sec → 55.5sec", false},  // no maximum: always the change
        {9, 1, 30, "", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the check below fails if Description()
        // leaves the flag unwritten.
        bool maxForm = !c.maxForm;
        EXPECT_EQ(SkillButton::Description(c.id, c.level, c.max, "sec", "MAX", maxForm), c.text)
            << c.id << " at " << c.level;
        EXPECT_EQ(maxForm, c.maxForm) << c.id << " at " << c.level;
    }
}

// Whole numbers carry no ".0", and 1234567 must not turn into the exponent form that a stream
// writes by default.
TEST(SkillRules, RealNumbersAreWrittenShortest) {
    const std::pair<float, const char*> cases[] = {
        {5.5f, "5.5"},   {6.0f, "6"},   {44.5f, "44.5"}, {20.0f, "20"},
        {170.0f, "170"}, {0.1f, "0.1"}, {-2.5f, "-2.5"}, {1234567.0f, "1234567"}};
    for (auto [value, text] : cases) EXPECT_EQ(SkillButton::RealText(value), text);
}

struct SkillLoadTest : ::testing::Test {
    HeadlessHost host;
    std::vector<std::string> warnings;
    Log::Sink previous;
    void SetUp() override {
        previous = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    // The sink captures this fixture, so it has to be replaced before the fixture dies; otherwise
    // a later log line would write into a destroyed vector.
    void TearDown() override { Log::SetSink(previous); }
};

TEST_F(SkillLoadTest, LevelsComeFromTheirKeysAndDamagedOnesAreReadSoundly) {
    struct Case {
        int id;
        bool stored;
        int value, level;
        bool warned;
    };
    const Case cases[] = {
        {0, false, 0, 0, false},  // the gold skill starts locked and writes nothing
        {0, true, 12, 12, false}, {0, true, -3, 0, true},
        {3, false, 0, 1, false},  // a gem skill seeds its first level
        {3, true, 7, 7, false},   {3, true, 0, 1, true},
        {7, true, -40, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " holding " + std::to_string(c.value));
        // The fixture is built once for the whole table, so the store and the warnings are emptied
        // for each row; a level left by the row before would pass for stored data.
        host.store().DeleteAll();
        warnings.clear();
        const std::string key = SkillButton::LevelKey(c.id);
        if (c.stored) host.store().SetInt(key, c.value);
        SkillButton skill;
        skill._skillID = c.id;
        skill.LoadData();
        EXPECT_EQ(skill._level, c.level);
        EXPECT_EQ(!warnings.empty(), c.warned);
        // A missing gem skill key is written on load with level 1, while a missing gold key stays
        // missing, so loading a locked gold skill leaves no trace in the store.
        EXPECT_EQ(host.store().HasKey(key), c.stored || c.id > 0);
        if (!c.stored && c.id > 0) {
            EXPECT_EQ(host.store().GetInt(key), 1);
        }
    }
}

}  // namespace
}  // namespace nc
