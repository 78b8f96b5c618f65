// The range table on its own: what a damaged value is turned into, and that the load check
// repairs a store once, in place, with a warning per key.
#include "core/KeyRanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/PrefKeys.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

using Action = KeyRanges::Verdict::Action;
// The two ends of int stand for the worst damage an int key can hold; a limit that wrapped around
// instead of clamping would show here.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Check only judges a key and value and no store is involved, so the rows are independent of each
// other and of their order.
TEST(KeyRanges, AValueOutsideItsRangeIsClampedOrReadAsItsDefault) {
    // All sevens, and far longer than kGoldDigitLimit. The row expects nines, so a gold amount
    // that is too long becomes the largest one allowed and is not cut down to its first digits.
    const std::string hugeGold(300000, '7');
    // The C++ type of value matters as much as its size: 1.5f for VOLUME_MUSIC is clamped to 1.0f,
    // while the int 1 is removed although it is in range. Rows without a Replace leave kept as {},
    // which is not compared.
    struct Case {
        const char* key;
        PrefValue value;
        Action action;
        PrefValue kept;  // for Replace
    } cases[] = {
        {"Gem", -5, Action::Replace, 0},
        {"Gem", kIntMax, Action::Replace, 999999999},
        {"Gem", 90, Action::Keep, {}},
        {"Gem", std::string("90"), Action::Remove, {}},  // the wrong type reads as the default
        {"Coin", std::string("-500"), Action::Replace, std::string("0")},
        {"Coin", std::string("12a4"), Action::Remove, {}},
        {"Coin", std::string(""), Action::Remove, {}},
        {"Coin", std::string("000120"), Action::Replace, std::string("120")},
        {"Coin", std::string("123456789012345678901234567890"), Action::Keep, {}},
        {"Coin", hugeGold, Action::Replace, std::string(KeyRanges::kGoldDigitLimit, '9')},
        {"Coin", std::string(KeyRanges::kGoldDigitLimit, '9'), Action::Keep, {}},
        {"Skill_Level_01", 1000000000, Action::Replace, KeyRanges::kGoldSkillLevelLimit},
        {"Skill_Level_04", kIntMin, Action::Replace, 0},
        {"Chest_Level0", 400, Action::Replace, 399},
        {"Chest_Level8", -1, Action::Replace, 0},
        {"Collection_Item199", kIntMax, Action::Replace, 99 + 1900},
        {"MagicKey_LimitedSale", 185, Action::Replace, 180},
        {"MagicKey_LimitedSale", kIntMin, Action::Replace, 0},
        {"Inven_Level", 191, Action::Replace, 190},
        {"TotalTapCount", kIntMin, Action::Replace, 0},
        {"TotalTapCount", kIntMax, Action::Keep, {}},
        {"Selected_MapId", 5000, Action::Remove, {}},  // an id clamped would be another map
        {"IsCoinEffect", kIntMin, Action::Keep, {}},   // every value means on or off
        {"PlayTime", -3.0f, Action::Replace, 0.0f},
        {"PlayTime", std::nanf(""), Action::Remove, {}},
        {"PlayTime", std::numeric_limits<float>::infinity(), Action::Remove, {}},
        {"Guardian_PosX7", 1e30f, Action::Remove, {}},  // placed afresh
        {"VOLUME_MUSIC", 1.5f, Action::Replace, 1.0f},
        {"VOLUME_SOUND", -0.25f, Action::Replace, 0.0f},
        {"VOLUME_SOUND", 0.4f, Action::Keep, {}},
        {"VOLUME_MUSIC", std::nanf(""), Action::Remove, {}},  // reads as full again
        {"VOLUME_MUSIC", 1, Action::Remove, {}},              // an int where a float belongs
        {"LastConnectTime", std::string("yesterday"), Action::Remove, {}},
        {"LastConnectTime", std::string(""), Action::Keep, {}},
        {"LatestTimeSeen", std::string("2026-05-01T08:00:00"), Action::Keep, {}},
        {"System_Language", 7, Action::Remove, {}},
        // Not keys of the game: left as they are.
        {"Chest_Level9", -1, Action::Keep, {}},
        {"Chest_Level01", -1, Action::Keep, {}},
        {"SomethingElse", -1, Action::Keep, {}},
    };
    for (const Case& c : cases) {
        // Several rows share a key, so after a failure look at the expected action as well to find
        // the row.
        SCOPED_TRACE(c.key);
        const KeyRanges::Verdict verdict = KeyRanges::Check(c.key, c.value);
        EXPECT_EQ(verdict.action, c.action);
        if (c.action == Action::Replace) {
            EXPECT_TRUE(verdict.value == c.kept);
        }
        // A verdict that changes the stored value must say why; for Keep the reason is left
        // unchecked.
        if (c.action != Action::Keep) {
            EXPECT_FALSE(verdict.reason.empty());
        }
    }
}

// The int keys come from the NC_GAME_RECORD_INT_KEYS list, so one added there without a range
// fails here at once. The keys in the two loops are listed by hand, and a new one has to be added
// to them.
TEST(KeyRanges, EveryKeyOfTheGameHasARange) {
// The list hands over a name and a default. Only the name is used, once to look up the constant
// and once as text for the failure message.
#define NC_EXPECT_IN_TABLE(name, defaultValue) EXPECT_NE(KeyRanges::Find(PrefKeys::name), nullptr) << #name;
    NC_GAME_RECORD_INT_KEYS(NC_EXPECT_IN_TABLE)
#undef NC_EXPECT_IN_TABLE
    for (std::string_view key :
         {PrefKeys::Coin, PrefKeys::Selected_MapId, PrefKeys::PlayTime, PrefKeys::LastConnectTime,
          PrefKeys::GameStartTime, PrefKeys::Shop_MagicKey_LastUpdateTime, PrefKeys::LatestTimeSeen,
          PrefKeys::MUTE_MUSIC, PrefKeys::MUTE_SOUND, PrefKeys::MutePreference, PrefKeys::VOLUME_MUSIC,
          PrefKeys::VOLUME_SOUND, PrefKeys::System_Language, PrefKeys::Cloud_Save_Time,
          PrefKeys::TEST_CLOUD_SAVE})
        EXPECT_NE(KeyRanges::Find(key), nullptr) << key;
    // These constants are only the front of a key, and an index completes it: Chest_Level is
    // looked up as "Chest_Level0". Where a family ends is tested in the table above, which leaves
    // "Chest_Level9" alone.
    for (std::string_view family :
         {PrefKeys::Chest_Level, PrefKeys::Chest_FeverTapCount, PrefKeys::Map_Level, PrefKeys::Mission_Level,
          PrefKeys::Collection_Item, PrefKeys::Guardian_Unlock, PrefKeys::Guardian_Type,
          PrefKeys::Guardian_PosX, PrefKeys::Guardian_PosY, PrefKeys::Guardian_ShowTime})
        EXPECT_NE(KeyRanges::Find(std::string(family) + "0"), nullptr) << family;
}

// Four entries are damaged in different ways, while Chest_Level2 is in range and SomethingElse is
// unknown to the table; both must come through untouched.
TEST(KeyRanges, TheLoadCheckRepairsTheStoreInPlaceWithOneWarningPerKey) {
    MemoryPrefStore store;
    store.SetInt("Gem", -5);
    store.SetString("Coin", "-500");
    store.SetInt("Skill_Level_01", 1000000000);
    store.SetString("GameStartTime", "not a time");
    store.SetInt("Chest_Level2", 12);
    store.SetString("SomethingElse", "kept");
    // The capture has to exist before CheckStore runs, or the warnings counted below would be
    // missed.
    LogCapture log;
    // The result counts repaired keys, whether replaced or removed: Gem, Coin and Skill_Level_01
    // are rewritten and GameStartTime is deleted, which makes 4.
    EXPECT_EQ(KeyRanges::CheckStore(store), 4);
    // The fallback 90 differs from the expected 0, so this passes only if a 0 was really written
    // and the key was not just dropped.
    EXPECT_EQ(store.GetInt("Gem", 90), 0);
    EXPECT_EQ(store.GetString("Coin", "0"), "0");
    EXPECT_EQ(store.GetInt("Skill_Level_01", 0), KeyRanges::kGoldSkillLevelLimit);
    EXPECT_FALSE(store.HasKey("GameStartTime"));
    EXPECT_EQ(store.GetInt("Chest_Level2", 0), 12);
    EXPECT_EQ(store.GetString("SomethingElse", ""), "kept");
    // Only warnings that start with the tag count, so a line from elsewhere cannot make up the
    // number.
    int warnings = 0;
    for (const LogCapture::Line& line : log.lines)
        if (line.level == LogLevel::Warning && line.text.find("[KeyRanges] ") == 0) ++warnings;
    EXPECT_EQ(warnings, 4);
    EXPECT_TRUE(log.Has("[KeyRanges] Gem = -5 lies outside 0 to 999999999; using 0", LogLevel::Warning));

    // Dropping the first pass's lines lets the second be judged alone. No repairs and no lines
    // mean that each value written by the first pass lies inside its own range.
    log.lines.clear();
    EXPECT_EQ(KeyRanges::CheckStore(store), 0) << "repaired once";
    EXPECT_TRUE(log.lines.empty());
}

TEST(SaturatingAdd, StopsAtTheIntLimits) {
    EXPECT_EQ(SaturatingAdd(kIntMax, 1), kIntMax);
    EXPECT_EQ(SaturatingAdd(kIntMin, -1), kIntMin);
    // Operands of opposite sign cannot overflow, so the exact sum is due: 2147483647 - 2147483648
    // = -1.
    EXPECT_EQ(SaturatingAdd(kIntMax, kIntMin), -1);
    EXPECT_EQ(SaturatingAdd(41, 1), 42);
}

}  // namespace
}  // namespace nc
