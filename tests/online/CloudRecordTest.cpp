// The cloud record on its own: written from a store in a given shape, and applied to a store
// with everything that can be wrong with a record that came from outside.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "online/CloudManager.h"
#include "platform/Prefs.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

using Entries = std::vector<std::pair<std::string, PrefValue>>;

// A store whose flush fails, as on a full disk.
struct FailingFlushStore : MemoryPrefStore {
    // The writes themselves still succeed, so the failure shows only at the end, when every value
    // is already in place.
    bool Save() override { return false; }
};

// A store that gives out after a number of writes, so a record breaks off half-way.
struct BreakingStore : MemoryPrefStore {
    // The number of counted writes that still succeed once the store is armed.
    int writesLeft = 0;
    // Off while the test fills the store, so that those writes are not counted.
    bool armed = false;
    // The count is compared before it is lowered: with writesLeft at 3, the calls see 3, 2 and 1
    // and pass, and the fourth sees 0 and throws.
    void Spend() {
        if (armed && writesLeft-- <= 0) {
            armed = false;  // the undo must get through
            throw std::runtime_error("out of memory");
        }
    }
    // The charge comes before the write, so the write that throws leaves no trace of its own.
    // Floats are not overridden and do not count.
    void SetInt(std::string_view key, int value) override {
        Spend();
        MemoryPrefStore::SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Spend();
        MemoryPrefStore::SetString(key, value);
    }
};

// The values that the tests expect to find again after a broken or refused record, with all three
// value types among them.
void Fill(IPrefStore& store) {
    store.SetString("Coin", "777");
    store.SetInt("Gem", 31);
    store.SetInt("Chest_Level0", 4);
    store.SetFloat("PlayTime", 12.5f);
    store.SetString("LastConnectTime", "2026-01-01T10:00:00");
}

TEST(CloudRecord, ChestsFollowTheGemsAndNegativeIntegersAndFloatsComeBackExactly) {
    MemoryPrefStore source;
    source.SetString("Coin", "12345");
    source.SetInt("Gem", 50);
    source.SetInt("Chest_Level0", 3);
    source.SetInt("Chest_FeverTapCount0", 12);
    source.SetInt("MUTE_MUSIC", -1);
    source.SetFloat("PlayTime", 3601.0999f);
    CloudManager::RecordShape shape;
    shape.chests = 1;
    // One guardian on the field: the checks below read it back as id 1 with 60 of show time and
    // the two coordinates.
    shape.placed.push_back({1, 0, 60, -1.2345678f, -2.1f});
    const std::string record = CloudManager::BuildRecord(source, shape, {2026, 3, 4, 15, 6, 7, 0});

    // Searching backwards from position 0 can match only at the start, so this is a prefix check:
    // the save time has to be the first piece.
    EXPECT_EQ(record.rfind("STRING#Cloud_Save_Time#3/4/2026 3:06:07 PM;", 0), 0u) << record;
    // With one chest each chest family has only index 0, and the skills follow at once.
    EXPECT_NE(
        record.find(";STRING#Coin#12345;INT#Gem#50;INT#Chest_Level0#3;INT#Chest_FeverTapCount0#12;INT#Skill"),
        std::string::npos)
        << record;
    EXPECT_NE(record.find(";INT#MUTE_MUSIC#-1;"), std::string::npos) << record;

    MemoryPrefStore target;
    ASSERT_TRUE(CloudManager::ApplyRecord(target, record).applied);
    // The fallback of 5 differs from the expected -1, so a key that was never written could not
    // pass.
    EXPECT_EQ(target.GetInt("MUTE_MUSIC", 5), -1);
    // Floats are compared exactly, so the text of the record must carry enough digits to give back
    // the same float.
    EXPECT_EQ(target.GetFloat("PlayTime"), 3601.0999f);
    EXPECT_EQ(target.GetFloat("Guardian_PosX1"), -1.2345678f);
    EXPECT_EQ(target.GetFloat("Guardian_PosY1"), -2.1f);
    EXPECT_EQ(target.GetInt("Guardian_ShowTime1"), 60);
    EXPECT_EQ(target.GetString("Cloud_Save_Time"), "3/4/2026 3:06:07 PM");
    EXPECT_EQ(target.GetString("Coin"), "12345");
}

TEST(CloudRecord, TheSaveTimeIsWrittenInTheLanguagesCulture) {
    const std::pair<const char*, const char*> cases[] = {
        {"Japanese", "2026/03/04 15:06:07"},
        {"German", "3/4/2026 3:06:07 PM"},
    };
    for (auto [language, shown] : cases) {
        MemoryPrefStore store;
        store.SetString("System_Language", language);
        const std::string record = CloudManager::BuildRecord(store, {}, {2026, 3, 4, 15, 6, 7, 0});
        EXPECT_EQ(CloudManager::Load_String_LastSaveDate(record), shown) << language;
    }
    // The record does hold a save time, but as its second piece, and the answer is still empty.
    EXPECT_EQ(CloudManager::Load_String_LastSaveDate("INT#Gem#5;STRING#Cloud_Save_Time#x"), "");
    EXPECT_EQ(CloudManager::Load_String_LastSaveDate(""), "");
}

TEST(CloudRecord, ABrokenPieceIsSkippedWithALogLineAndTheRestApplied) {
    const char* broken[] = {
        "INT#Gem",             // no value
        "INT#Gem#",            // an empty value
        "INT#Gem#12x",         // not a number
        "INT#Gem#4294967296",  // beyond 32 bits
        "INT#Gem# 12",         // spaces are not digits
        "FLOAT#PlayTime#abc",
        "FLOAT#PlayTime#1e99",  // beyond a float
        "FLOAT#PlayTime#",
        "STRING#Coin",
        "INT##5",  // no key
    };
    for (const char* piece : broken) {
        SCOPED_TRACE(piece);
        LogCapture log;
        MemoryPrefStore store;
        Fill(store);
        // The broken piece sits between good ones at index 1, counting from 0. The empty piece,
        // BOGUS and the lower-case int after it are passed over without being counted, so skipped
        // stays at 1.
        const std::string record = std::string("STRING#Cloud_Save_Time#now;") + piece +
                                   ";INT#Chest_Level1#7;FLOAT#Guardian_PosX0#1.5;;BOGUS#Gem#1;int#Gem#2";
        const CloudManager::LoadResult r = CloudManager::ApplyRecord(store, record);
        EXPECT_TRUE(r.applied);
        EXPECT_EQ(r.skipped, 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"[CloudManager] Load_String() skipped piece 1"}), 1);
        // A lenient parser would show here: 12x read as 12, or 4294967296 wrapped round to 0,
        // would replace the 31.
        EXPECT_EQ(store.GetInt("Gem"), 31);
        EXPECT_EQ(store.GetFloat("PlayTime"), 12.5f);
        EXPECT_EQ(store.GetString("Coin"), "777");
        EXPECT_EQ(store.GetInt("Chest_Level1"), 7);
        EXPECT_EQ(store.GetFloat("Guardian_PosX0"), 1.5f);
        EXPECT_EQ(store.GetString("Cloud_Save_Time"), "now");
    }
}

TEST(CloudRecord, ValuesOutsideTheirRangeAreRepairedAsAtLoad) {
    LogCapture log;
    MemoryPrefStore store;
    Fill(store);
    // Both values are well formed, so the record is applied rather than refused, and no piece is
    // dropped for its range: 5000 ends up as 399. Coin appears twice, first as a string and then
    // as an int.
    ASSERT_TRUE(CloudManager::ApplyRecord(store, "INT#Chest_Level0#5000;STRING#Coin#-5;INT#Coin#3").applied);
    EXPECT_EQ(store.GetInt("Chest_Level0"), 399);
    EXPECT_FALSE(store.HasKey("Coin")) << "an int under the gold key reads as no gold, as at load";
    EXPECT_GE(log.Count(LogLevel::Warning, {"\"Chest_Level0\""}), 1);
}

TEST(CloudRecord, ARecordTooLargeOrNotUtf8IsRefusedWithNothingChanged) {
    std::string tooLarge = "STRING#Cloud_Save_Time#now;INT#Gem#1;STRING#Note#";
    // The padding only lengthens the last value, so the record is well formed and exactly one byte
    // over the limit; its size is the only reason to refuse it.
    tooLarge.resize(CloudManager::kMaxRecordBytes + 1, 'a');
    const std::pair<std::string, const char*> refused[] = {
        {tooLarge, "bytes long"},
        {"STRING#Cloud_Save_Time#now;INT#Gem#1;STRING#Name#\xC3(", "not UTF-8"},
        {"INT#Gem#1;STRING#Name#\xED\xA0\x80", "not UTF-8"},  // a surrogate
        {"INT#Gem#1;STRING#Name#\xC0\xAF", "not UTF-8"},      // an overlong slash
        {"INT#Gem#1;STRING#Name#\xF0\x9F\x98", "not UTF-8"},  // cut short
    };
    for (const auto& [record, why] : refused) {
        SCOPED_TRACE(why);
        MemoryPrefStore store;
        Fill(store);
        const Entries before = store.Entries();
        // Equal entries alone could also come from a write that was undone. The unchanged flush
        // count shows in addition that nothing was saved on the way.
        const uint64_t flushes = store.FlushCount();
        const CloudManager::LoadResult r = CloudManager::ApplyRecord(store, record);
        EXPECT_FALSE(r.applied);
        EXPECT_NE(r.error.find(why), std::string::npos) << r.error;
        EXPECT_EQ(store.Entries(), before);
        EXPECT_EQ(store.FlushCount(), flushes);
    }
    // Text beyond ASCII is welcome.
    MemoryPrefStore store;
    ASSERT_TRUE(CloudManager::ApplyRecord(
                    store, "STRING#Cloud_Save_Time#2026. 1. 1. 오후 1:00:00;STRING#N#\xF0\x9F\x98\x80")
                    .applied);
    // All four bytes of the character are present here; the refused record above that was cut
    // short has only the first three.
    EXPECT_EQ(store.GetString("N"), "\xF0\x9F\x98\x80");
}

TEST(CloudRecord, ARecordFailingHalfWayLeavesTheStoreAsItWas) {
    // Three of the keys already exist in the filled store and two are new, so an undo has to
    // restore old values and also remove added keys.
    const std::string record =
        "STRING#Cloud_Save_Time#now;STRING#Coin#5;INT#Gem#9;INT#Chest_Level0#1;INT#New#3";
    {
        FailingFlushStore store;
        Fill(store);
        const Entries before = store.Entries();
        const CloudManager::LoadResult r = CloudManager::ApplyRecord(store, record);
        EXPECT_FALSE(r.applied);
        EXPECT_NE(r.error.find("could not be written"), std::string::npos) << r.error;
        EXPECT_EQ(store.Entries(), before);
    }
    {
        BreakingStore store;
        Fill(store);
        const Entries before = store.Entries();
        // The record has five pieces and the fourth counted write throws, so the load breaks off
        // with some values already changed. Arming comes after Fill, which makes four counted
        // writes itself and would otherwise throw.
        store.writesLeft = 3;
        store.armed = true;
        const CloudManager::LoadResult r = CloudManager::ApplyRecord(store, record);
        EXPECT_FALSE(r.applied);
        EXPECT_NE(r.error.find("out of memory"), std::string::npos) << r.error;
        EXPECT_EQ(store.Entries(), before);
        // The exception comes before the flush, so the half-written state was never saved.
        EXPECT_EQ(store.FlushCount(), 0u);
    }
}

TEST(CloudRecord, ARecordWithNoKnownTypeChangesNothingButFlushes) {
    // Nothing at all, separators only, and types that merely resemble known ones: the match is on
    // the whole word and its case, so neither int nor INTEGER counts as INT.
    for (const char* record : {"", ";;", "Hello#Gem#5;int#Gem#5;INTEGER#Gem#5"}) {
        MemoryPrefStore store;
        Fill(store);
        const Entries before = store.Entries();
        const CloudManager::LoadResult r = CloudManager::ApplyRecord(store, record);
        EXPECT_TRUE(r.applied) << record;
        EXPECT_EQ(store.Entries(), before) << record;
        EXPECT_EQ(store.FlushCount(), 1u) << record;
    }
}

}  // namespace
}  // namespace nc
