/*
 * Pins down the rules of the typed key and value store: a value is read back only as the type it
 * was written with, and any other read gives the caller's default. Calls go straight to a
 * MemoryPrefStore or through the static Prefs facade, which forwards to the installed store or,
 * with none installed, to a private one. A PrefKey is used for repeated reads and has to agree
 * with a read by name whatever happened to the entry or the store in between. The installed store
 * is shared state held by pointer, so tests uninstall theirs before another test can reach it.
 * Captured log lines and an allocation count check what return values cannot show.
 */
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

TEST(MemoryPrefStoreTest, MissingKeysGiveTheCallersDefault) {
    MemoryPrefStore store;
    EXPECT_EQ(store.GetInt("Gem", 90), 90);
    // With no default given, a missing key reads as zero, or as empty text for a string.
    EXPECT_EQ(store.GetInt("Gem"), 0);
    EXPECT_EQ(store.GetFloat("Guardian_PosY0", -0.9f), -0.9f);
    EXPECT_EQ(store.GetFloat("PlayTime"), 0.0f);
    EXPECT_EQ(store.GetString("Coin", "0"), "0");
    EXPECT_EQ(store.GetString("System_Language"), "");
    EXPECT_FALSE(store.HasKey("Gem"));
    // A read never creates the key it misses.
    EXPECT_TRUE(store.Entries().empty());
}

TEST(MemoryPrefStoreTest, ReadOfAnotherTypeGivesTheDefault) {
    MemoryPrefStore store;
    // Each of the three types is read below as both of the others, so no pair is converted
    // silently, not even an int to a float.
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);  // "12" is text, not a number to convert
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    // The matching reads still see the values.
    EXPECT_EQ(store.GetInt("i", -1), 7);
    EXPECT_EQ(store.GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(store.GetString("s", "d"), "12");
}

TEST(MemoryPrefStoreTest, ReadOfAnotherTypeIsSaidOncePerKey) {
    LogCapture log;
    MemoryPrefStore store;
    store.SetString("Gem", "90");
    store.SetInt("PlayTime", 12);
    store.SetInt("Coin", 5);
    // Three rounds make nine reads of the wrong type, yet only three warnings are expected, one
    // for each key. The missing key adds none, which the total line count confirms.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(store.GetInt("Gem", 90), 90);
        EXPECT_EQ(store.GetFloat("PlayTime", 0.0f), 0.0f);
        EXPECT_EQ(store.GetString("Coin", "0"), "0");
        EXPECT_EQ(store.GetInt("Missing", 1), 1);  // a missing key is no fault
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"Gem\"", "does not hold an int"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"PlayTime\"", "does not hold a float"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"Coin\"", "does not hold a string"}), 1);
    EXPECT_EQ(log.lines.size(), 3u);
}

// The view is what the every-second readers use: the stored text itself, with no copy made.
TEST(MemoryPrefStoreTest, StringViewReadsTheStoredTextWithoutACopy) {
    LogCapture log;
    MemoryPrefStore store;
    const std::string stamp = "2026-01-01T12:00:00.000000";  // longer than a short string's room
    store.SetString("Shop_MagicKey_LastUpdateTime", stamp);
    store.SetInt("Gem", 3);
    const std::string_view fallback = "fallback";

    // The texts and the fallback view are built before this count is taken. Creating a std::string
    // between the two counts could allocate and spoil the comparison.
    const size_t before = test::AllocationCount();
    const std::string_view stored = store.GetStringView("Shop_MagicKey_LastUpdateTime", fallback);
    const std::string_view missing = store.GetStringView("Missing", fallback);
    EXPECT_EQ(test::AllocationCount(), before);

    EXPECT_EQ(stored, stamp);
    // Comparing the pointers shows that the caller's own characters come back, not a copy. The
    // fallback therefore has to live as long as the returned view is used.
    EXPECT_EQ(missing.data(), fallback.data());
    EXPECT_EQ(store.GetStringView("Gem", fallback), fallback);  // an int is no text
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"Gem\"", "does not hold a string"}), 1);
    // `stored` is not used after this write. It points into the store's text, which the write may
    // overwrite or move, so the new value is read through a new view.
    store.SetString("Shop_MagicKey_LastUpdateTime", "2026-01-02T12:00:00.000000");
    EXPECT_EQ(store.GetStringView("Shop_MagicKey_LastUpdateTime"), "2026-01-02T12:00:00.000000");
}

TEST(MemoryPrefStoreTest, SetOfAnotherTypeReplacesTheType) {
    MemoryPrefStore store;
    // Text on the heap has to be released when an int takes its place, and a later string write
    // has to build a text again from a float.
    store.SetString("k", "a long enough text to live on the heap, not in the small buffer");
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetInt("k"), 3);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    store.SetFloat("k", 0.25f);
    EXPECT_EQ(store.GetFloat("k"), 0.25f);
    EXPECT_EQ(store.GetInt("k", -1), -1);
    store.SetString("k", "x");
    EXPECT_EQ(store.GetString("k"), "x");
    EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
    // The type is not part of the key, so four writes of three types leave one entry.
    EXPECT_EQ(store.Entries().size(), 1u);
}

TEST(MemoryPrefStoreTest, KeepsExtremeAndEmptyValues) {
    MemoryPrefStore store;
    store.SetInt("min", std::numeric_limits<int>::min());
    // Reads of these numbers pass 1 as the default, so a lost value could not pass for the stored
    // one.
    store.SetInt("max", std::numeric_limits<int>::max());
    // The smallest float above zero, which any rounding to zero on the way in or out would lose.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetString("empty", "");
    // Empty text is a key like any other.
    store.SetString("", "empty key");
    EXPECT_EQ(store.GetInt("min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max", 1), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetFloat("tiny", 1.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");  // stored empty is not missing
    EXPECT_EQ(store.GetString(""), "empty key");
}

TEST(MemoryPrefStoreTest, DeleteKeyAndDeleteAll) {
    MemoryPrefStore store;
    store.SetInt("Chest_Level0", 1);
    store.SetInt("Chest_Level1", 2);
    store.SetString("Coin", "100");
    store.DeleteKey("Chest_Level0");
    // Deleting a key that does not exist does nothing and leaves the others alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("Chest_Level0"));
    EXPECT_EQ(store.GetInt("Chest_Level0", 5), 5);
    EXPECT_TRUE(store.HasKey("Chest_Level1"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Chest_Level1"));
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_TRUE(store.Entries().empty());
    // Clearing empties the store without ending its use; later writes work as before.
    store.SetInt("after", 1);
    EXPECT_EQ(store.GetInt("after"), 1);
}

TEST(MemoryPrefStoreTest, EntriesListEveryKeyInOrderWithItsType) {
    MemoryPrefStore store;
    // Written in the order b, c, a and listed as a, b, c: the order comes from the keys, not from
    // the writes.
    store.SetString("b", "text");
    store.SetFloat("c", 1.5f);
    store.SetInt("a", 4);
    const auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(entries[0].second, PrefValue(4));
    EXPECT_EQ(entries[1].first, "b");
    EXPECT_EQ(entries[1].second, PrefValue(std::string("text")));
    EXPECT_EQ(entries[2].first, "c");
    EXPECT_EQ(entries[2].second, PrefValue(1.5f));
}

// A remembered key must read exactly what a read by name reads, whatever changed its entry.
TEST(PrefKeyTest, ReadsThroughEveryChangeOfItsEntry) {
    LogCapture log;
    MemoryPrefStore store;
    // The same key object serves all the steps, so whatever it remembers from one has to be
    // noticed as out of date in the next.
    const PrefKey gem{"Gem"};
    struct Step {
        const char* what;
        void (*change)(MemoryPrefStore&);
        int expected;
    };
    // Each step works on what the one before left behind, so their order matters. The default of
    // -1 is never written and stands for "no int here".
    const Step steps[] = {
        {"missing", [](MemoryPrefStore&) {}, -1},
        {"first write", [](MemoryPrefStore& s) { s.SetInt("Gem", 90); }, 90},
        {"rewrite", [](MemoryPrefStore& s) { s.SetInt("Gem", 91); }, 91},
        {"another type", [](MemoryPrefStore& s) { s.SetFloat("Gem", 2.5f); }, -1},
        {"an int again", [](MemoryPrefStore& s) { s.SetInt("Gem", 92); }, 92},
        {"other keys grow the table",
         [](MemoryPrefStore& s) {
             // Adding 2000 keys forces the table to grow, which can move entries. A remembered
             // place has to survive this or be looked up again.
             for (int i = 0; i < 2000; ++i) s.SetInt("Collection_Item" + std::to_string(i), i);
         },
         92},
        {"deleted", [](MemoryPrefStore& s) { s.DeleteKey("Gem"); }, -1},
        {"written after the delete", [](MemoryPrefStore& s) { s.SetInt("Gem", 93); }, 93},
        {"written through the record's setter", [](MemoryPrefStore& s) { s.Set("Gem", PrefValue(94)); }, 94},
        {"everything deleted", [](MemoryPrefStore& s) { s.DeleteAll(); }, -1},
        {"written after the clear", [](MemoryPrefStore& s) { s.SetInt("Gem", 95); }, 95},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(store);
        EXPECT_EQ(store.GetInt(gem, -1), step.expected);
        // The first read may have to find the entry, while this second one can use what was
        // remembered. Both have to match the read by name.
        EXPECT_EQ(store.GetInt(gem, -1), store.GetInt("Gem", -1));
    }
    // The "another type" step makes three wrong reads, two through the key and one by name. They
    // share one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"Gem\"", "does not hold an int"}), 1);
}

TEST(PrefKeyTest, TextReadsThroughEveryChangeOfItsEntry) {
    LogCapture log;
    MemoryPrefStore store;
    const PrefKey language{"System_Language"};
    // The key is first used on the facade's private store and then on `store`, so it must not
    // carry the first result, a missing entry, over to the second.
    EXPECT_EQ(Prefs::GetStringView(language, "none"), "none") << "the private store when none is installed";
    EXPECT_EQ(store.GetStringView(language, "none"), "none");
    store.SetString("System_Language", "Korean");
    EXPECT_EQ(store.GetStringView(language, "none"), "Korean");
    // A text this long needs another buffer, so the characters no longer lie where the short text
    // had them.
    store.SetString("System_Language", "a language name long enough to need a buffer of its own");
    EXPECT_EQ(store.GetStringView(language, "none"),
              "a language name long enough to need a buffer of its own");
    store.SetInt("System_Language", 3);
    EXPECT_EQ(store.GetStringView(language, "none"), "none");
    EXPECT_EQ(store.GetInt(language, 0), 3) << "one key, read as either type";
    store.SetString("System_Language", "Japanese");
    EXPECT_EQ(store.GetStringView(language, "none"), "Japanese");
    store.DeleteKey("System_Language");
    EXPECT_EQ(store.GetStringView(language, "none"), "none");
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"System_Language\"", "does not hold a string"}), 1);
}

TEST(PrefKeyTest, ReadsWhicheverStoreAnswersNow) {
    const PrefKey key{"PrefKeyTest_Gem"};
    MemoryPrefStore a, b;
    a.SetInt("PrefKeyTest_Gem", 1);
    b.SetInt("PrefKeyTest_Gem", 2);
    // Both stores hold the same name with different values. Going from a to b and back shows that
    // the key follows the store being asked and not the one it read last.
    Prefs::Install(&a);
    EXPECT_EQ(Prefs::GetInt(key, 0), 1);
    Prefs::Install(&b);
    EXPECT_EQ(Prefs::GetInt(key, 0), 2);
    Prefs::Install(&a);
    EXPECT_EQ(Prefs::GetInt(key, 0), 1);
    // The facade keeps only a pointer, so the stores are uninstalled before they go out of scope.
    Prefs::Install(nullptr);

    // A store made where a destroyed one stood is another store, not the old one's entries.
    std::optional<MemoryPrefStore> place;
    place.emplace();
    place->SetInt("PrefKeyTest_Gem", 3);
    EXPECT_EQ(place->GetInt(key, 0), 3);
    const MemoryPrefStore* first = &*place;
    // Destroys the old store and builds an empty one in the same memory. A key that knew its store
    // only by address would go on believing in the old entry and its 3.
    place.emplace();
    // Without the same address the checks that follow would prove nothing, so the test stops here
    // if it differs.
    ASSERT_EQ(&*place, first);
    EXPECT_EQ(place->GetInt(key, 0), 0);
    place->SetInt("PrefKeyTest_Gem", 4);
    EXPECT_EQ(place->GetInt(key, 0), 4);

    // A copy has entries of its own.
    MemoryPrefStore copy = *place;
    // The key last read from `place`. If the copy passed for the same store, the key could return
    // the 4 found there instead of this 5.
    copy.SetInt("PrefKeyTest_Gem", 5);
    EXPECT_EQ(copy.GetInt(key, 0), 5);
    EXPECT_EQ(place->GetInt(key, 0), 4);
}

class PrefsFacadeTest : public ::testing::Test {
protected:
    // Runs even when a check in the test has failed. By then a store local to the test is gone, so
    // the pointer to it has to be cleared before the next test uses the facade.
    void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(PrefsFacadeTest, WithoutAnInstalledStoreUsesOneLastingMemoryStore) {
    Prefs::Install(nullptr);
    IPrefStore& first = Prefs::Store();
    // The private store outlives this test and is shared by the whole process, so the key carries
    // the test's name and is deleted at the end.
    Prefs::SetInt("PrefsFacadeTest_Key", 11);
    EXPECT_EQ(&Prefs::Store(), &first);
    EXPECT_EQ(Prefs::GetInt("PrefsFacadeTest_Key"), 11);
    Prefs::DeleteKey("PrefsFacadeTest_Key");
    EXPECT_FALSE(Prefs::HasKey("PrefsFacadeTest_Key"));
}

TEST_F(PrefsFacadeTest, CallsReachTheInstalledStore) {
    MemoryPrefStore installed;
    Prefs::Install(&installed);
    EXPECT_EQ(&Prefs::Store(), &installed);
    Prefs::SetInt("PrefsFacadeTest_Gem", 120);
    Prefs::SetFloat("PlayTime", 3725.5f);
    // Thirty digits fit no built-in integer type; kept as text, they come back exactly.
    Prefs::SetString("Coin", "123456789012345678901234567890");
    EXPECT_EQ(installed.GetInt("PrefsFacadeTest_Gem"), 120);
    EXPECT_EQ(installed.GetFloat("PlayTime"), 3725.5f);
    EXPECT_EQ(installed.GetString("Coin"), "123456789012345678901234567890");
    EXPECT_EQ(Prefs::GetInt("PrefsFacadeTest_Gem"), 120);
    // A store held only in memory still reports that saving worked.
    EXPECT_TRUE(Prefs::Save());

    // Uninstalling leaves the installed store's keys behind it.
    Prefs::Install(nullptr);
    EXPECT_NE(&Prefs::Store(), &installed);
    EXPECT_FALSE(Prefs::HasKey("PrefsFacadeTest_Gem"));
    // Installing the same store again finds its keys still there, and DeleteAll then clears that
    // store through the facade.
    Prefs::Install(&installed);
    Prefs::DeleteAll();
    EXPECT_TRUE(installed.Entries().empty());
}

}  // namespace
}  // namespace nc
