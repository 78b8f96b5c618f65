/*
 * Exercises the saved game record against an in-memory store and a clock that the test moves by
 * hand. Property reads and writes go straight to the installed store, while a save runs the
 * registered steps by rank, writes the play time and time stamps, and flushes at the end. The
 * record is a singleton that outlives each test, so steps have to leave through the test, the
 * fixture's teardown or the destruction of their owner. Where order matters, store writes, steps
 * and sometimes log lines go into one journal that is compared as a whole.
 */
#include "core/GameRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayTimeManager.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

// Collects log lines while alive.
class LogCapture {
public:
    // Replaces the global log sink and remembers the previous one for the destructor. The sink
    // writes through the pointer, so lines must outlive the capture; the prefix is copied into it
    // and tells log lines apart when the vector also takes other entries.
    explicit LogCapture(std::vector<std::string>* lines, std::string prefix = "") {
        _previous = Log::SetSink([lines, prefix](LogLevel, std::string_view line) {
            lines->push_back(prefix + std::string(line));
        });
    }
    ~LogCapture() { Log::SetSink(_previous); }

private:
    Log::Sink _previous;
};

// A memory store that notes every write, delete and flush in a journal.
class RecordingStore : public MemoryPrefStore {
public:
    // The journal is borrowed and has to outlive the store.
    explicit RecordingStore(std::vector<std::string>* journal) : _journal(journal) {}
    void SetInt(std::string_view key, int value) override {
        // The note is made first and the base store then does the real write, so values can still
        // be read back.
        Note("SetInt ", key);
        MemoryPrefStore::SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Note("SetFloat ", key);
        MemoryPrefStore::SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Note("SetString ", key);
        MemoryPrefStore::SetString(key, value);
    }
    void DeleteAll() override {
        Note("DeleteAll", "");
        MemoryPrefStore::DeleteAll();
    }
    // Only notes the flush and reports success; the base store's Save is not called.
    bool Save() override {
        Note("Save", "");
        return true;
    }

private:
    void Note(std::string_view what, std::string_view key) {
        _journal->push_back(std::string(what) + std::string(key));
    }
    std::vector<std::string>* _journal;
};

using SaveRank = GameRecord::SaveRank;

// Whoever registers a save step: any component on the field.
struct Owner : ComponentOf<Owner> {};

class GameRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Install(&store);
        LocalTime::Install(&clock);
    }
    void TearDown() override {
        // The steps sit in the singleton and capture locals of the test that has just ended, so
        // they must be gone before another test saves. These are the two names that tests here
        // register for the shared owner without always removing them; other names are left to the
        // tests or to their owner's destruction.
        GameRecord::Instance().UnregisterSaveStep("Click", owner);
        GameRecord::Instance().UnregisterSaveStep("GuardianManager", owner);
        LocalTime::Install(nullptr);
        Prefs::Install(nullptr);
    }
    void UseStore(IPrefStore& other) { Prefs::Install(&other); }

    MemoryPrefStore store;
    // Microseconds added to the start time below. The clock holds a pointer to this value, so a
    // test moves time by assigning to it.
    int64_t clockMicros = 0;
    OffsetWallClock clock{{2026, 12, 23, 9, 0, 0}, &clockMicros};
    // Declared before owner, whose initializer creates an object in it; members are initialized in
    // the order they are declared.
    World owners;
    Owner& owner = *owners.CreateObject("Owner")->AddComponent<Owner>();
};

// One row ties a key to the getter and setter that must use it, and missing is what the getter
// returns when the store has no usable value. Calling through member pointers lets one loop check
// every row.
struct Property {
    const char* key;
    int (GameRecord::*get)() const;
    void (GameRecord::*set)(int);
    int missing;
};

// The key table's defaults, written out independently of the record's own table.
const Property kProperties[] = {
    {"TutorialStep", &GameRecord::TutorialStep, &GameRecord::SetTutorialStep, 0},
    {"FeverTapCount", &GameRecord::FeverTapCount, &GameRecord::SetFeverTapCount, 0},
    {"IsCoinEffect", &GameRecord::IsCoinEffect, &GameRecord::SetIsCoinEffect, 1},
    {"IsGuardianMove", &GameRecord::IsGuardianMove, &GameRecord::SetIsGuardianMove, 1},
    {"IsBatterySave", &GameRecord::IsBatterySave, &GameRecord::SetIsBatterySave, 0},
    {"Skill_Level_01", &GameRecord::Skill_Level_01, &GameRecord::SetSkill_Level_01, 0},
    {"Skill_Level_02", &GameRecord::Skill_Level_02, &GameRecord::SetSkill_Level_02, 1},
    {"Skill_Level_03", &GameRecord::Skill_Level_03, &GameRecord::SetSkill_Level_03, 1},
    {"Skill_Level_04", &GameRecord::Skill_Level_04, &GameRecord::SetSkill_Level_04, 1},
    {"Skill_Level_05", &GameRecord::Skill_Level_05, &GameRecord::SetSkill_Level_05, 1},
    {"Skill_Level_06", &GameRecord::Skill_Level_06, &GameRecord::SetSkill_Level_06, 1},
    {"Skill_Level_07", &GameRecord::Skill_Level_07, &GameRecord::SetSkill_Level_07, 0},
    {"Skill_Level_08", &GameRecord::Skill_Level_08, &GameRecord::SetSkill_Level_08, 1},
    {"Inven_Level", &GameRecord::Inven_Level, &GameRecord::SetInven_Level, 0},
    {"Max_Inven_Level", &GameRecord::Max_Inven_Level, &GameRecord::SetMax_Inven_Level, 10},
    {"Rebirth_Active_Level", &GameRecord::Rebirth_Active_Level, &GameRecord::SetRebirth_Active_Level, 99},
    {"Gem", &GameRecord::Gem, &GameRecord::SetGem, 90},
    {"MagicKey", &GameRecord::MagicKey, &GameRecord::SetMagicKey, 0},
    {"MagicKey_LimitedSale", &GameRecord::MagicKey_LimitedSale, &GameRecord::SetMagicKey_LimitedSale, 90},
    {"MagicKey_On", &GameRecord::MagicKey_On, &GameRecord::SetMagicKey_On, 1},
    {"TotalGamePlay", &GameRecord::TotalGamePlay, &GameRecord::SetTotalGamePlay, 0},
    {"TotalTapCount", &GameRecord::TotalTapCount, &GameRecord::SetTotalTapCount, 0},
    {"TotalRebirthCount", &GameRecord::TotalRebirthCount, &GameRecord::SetTotalRebirthCount, 0},
    {"Total_Chest_Open", &GameRecord::Total_Chest_Open, &GameRecord::SetTotal_Chest_Open, 0},
    {"Total_Use_Potion", &GameRecord::Total_Use_Potion, &GameRecord::SetTotal_Use_Potion, 0},
    {"Total_Npc_Kill", &GameRecord::Total_Npc_Kill, &GameRecord::SetTotal_Npc_Kill, 0},
    {"TotalRewardAdCount", &GameRecord::TotalRewardAdCount, &GameRecord::SetTotalRewardAdCount, 0},
    {"TotalBlitzCount", &GameRecord::TotalBlitzCount, &GameRecord::SetTotalBlitzCount, 0},
};

TEST_F(GameRecordTest, EveryPropertyReadsItsDefaultAndWritesItsOwnKeyThrough) {
    GameRecord& record = GameRecord::Instance();
    for (const Property& p : kProperties) {
        SCOPED_TRACE(p.key);
        // Each row starts from an empty store, so the entry count below speaks for this setter
        // alone.
        store.DeleteAll();
        EXPECT_EQ((record.*p.get)(), p.missing);
        (record.*p.set)(-4321);
        // Straight into the store under exactly its key, nothing else written...
        EXPECT_EQ(store.GetInt(p.key, 0), -4321);
        EXPECT_EQ(store.Entries().size(), 1u);
        // ...and read back from the store, not from a copy.
        store.SetInt(p.key, 55);
        EXPECT_EQ((record.*p.get)(), 55);
        // A value of another type reads as the default.
        store.SetString(p.key, "lots");
        EXPECT_EQ((record.*p.get)(), p.missing);
    }
}

TEST_F(GameRecordTest, ArrayKeysAreTheFamilyFollowedByTheDecimalIndex) {
    struct Case {
        const char* family;
        int index;
        const char* key;
    };
    // Long and short families alternate so that a buffer left uncleared would show.
    const Case cases[] = {
        {"Chest_Level", 0, "Chest_Level0"},
        {"Chest_Level", 8, "Chest_Level8"},
        {"Collection_Item", 12, "Collection_Item12"},
        {"Map_Level", 3, "Map_Level3"},
        {"Chest_FeverTapCount", 199, "Chest_FeverTapCount199"},
        {"Mission_Level", -3, "Mission_Level-3"},
        {"Mission_Level", INT_MIN, "Mission_Level-2147483648"},
        {"A", INT_MAX, "A2147483647"},
        {"A_family_name_longer_than_the_buffer_reserved_for_keys_at_first_use", 7,
         "A_family_name_longer_than_the_buffer_reserved_for_keys_at_first_use7"},
        {"B", 1, "B1"},
    };
    GameRecord& record = GameRecord::Instance();
    std::set<std::string> expectedKeys;
    int value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(record.GetArrayInt(c.family, c.index), 0);
        // Each row stores a different number, starting at 101, so a read that hit another row's
        // key would return the wrong value.
        record.SetArrayInt(c.family, c.index, ++value);
        EXPECT_EQ(store.GetInt(c.key, 0), value);
        EXPECT_EQ(record.GetArrayInt(c.family, c.index), value);
        // Changing the store behind the record's back shows that array reads are not served from a
        // copy.
        store.SetInt(c.key, value + 1000);
        EXPECT_EQ(record.GetArrayInt(c.family, c.index), value + 1000);
        expectedKeys.insert(c.key);
    }
    // Comparing the whole set also catches a stray key that a half-built or leftover name would
    // have written.
    std::set<std::string> keys;
    for (auto& [key, v] : store.Entries()) keys.insert(key);
    EXPECT_EQ(keys, expectedKeys);
}

TEST_F(GameRecordTest, InitCountsOneGameStartPerCallAndSaysSo) {
    std::vector<std::string> lines;
    LogCapture capture(&lines);
    GameRecord& record = GameRecord::Instance();
    record.Init();
    record.Init();
    // The count was missing and read as 0, so two calls make 2.
    EXPECT_EQ(store.GetInt("TotalGamePlay", -1), 2);
    const std::vector<std::string> expected(2, "<color=blue>[GameRecord] Init()</color>");
    EXPECT_EQ(lines, expected);
    // Counting continues from what an earlier run stored.
    store.SetInt("TotalGamePlay", 41);
    record.Init();
    EXPECT_EQ(record.TotalGamePlay(), 42);
}

TEST_F(GameRecordTest, SaveRunsItsStepsInOrderAndFlushesLast) {
    std::vector<std::string> journal;
    RecordingStore recording(&journal);
    UseStore(recording);
    // Must be in the store before the tick, since the counter takes its starting value there.
    recording.SetFloat("PlayTime", 10.0f);
    World world;
    world.CreateObject("PlayTimeManager")->AddComponent<PlayTimeManager>();
    world.Tick(1.0f / 60.0f);  // the counter loads "PlayTime" when it starts

    GameRecord& record = GameRecord::Instance();
    // Registered in the wrong order on purpose: the order is the record's, not the caller's.
    record.RegisterSaveStep("GuardianManager", SaveRank::GuardianManager, owner, [&] {
        journal.push_back("step GuardianManager");
        Prefs::SetFloat("Guardian_PosX0", 1.5f);
    });
    record.RegisterSaveStep("Click", SaveRank::Click, owner, [&] {
        journal.push_back("step Click");
        Prefs::SetString("Coin", "1234");
    });
    // Drops the entries made while setting up, so that the journal holds the save alone.
    journal.clear();
    // Log lines join the journal under their prefix, which fixes their place between the writes:
    // the time stamp is logged before it is stored.
    LogCapture capture(&journal, "log ");
    record.Save();

    const std::vector<std::string> expected = {
        "log <color=red>[GameRecord] Save()</color>",
        "step Click",
        "SetString Coin",
        "step GuardianManager",
        "SetFloat Guardian_PosX0",
        "SetFloat PlayTime",
        "log [TimeManager] SaveCurrentTime() LastConnectTime = 2026-12-23T09:00:00",
        "SetString LastConnectTime",
        "SetString LatestTimeSeen",  // the time up to the save is counted
        "Save",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(recording.GetString("LastConnectTime"), "2026-12-23T09:00:00");
    // The single tick of 1/60 second is added to the loaded 10 seconds. The tolerance allows for
    // float rounding.
    EXPECT_NEAR(recording.GetFloat("PlayTime"), 10.0f + 1.0f / 60.0f, 1e-4f);
}

// The autosave comes every half minute all game long: once its keys are stored, a save (its
// steps, the two time stamps, the flush) allocates nothing, with the log on.
TEST_F(GameRecordTest, ASaveOfStoredKeysAllocatesNothing) {
    World world;
    world.CreateObject("PlayTimeManager")->AddComponent<PlayTimeManager>();
    world.Tick(1.0f / 60.0f);
    GameRecord& record = GameRecord::Instance();
    record.RegisterSaveStep("Click", SaveRank::Click, owner,
                            [] { Prefs::SetString("Coin", "1234567890123456789"); });
    const bool logWasOn = Log::IsEnabled();
    Log::SetEnabled(true);
    // The first save may allocate: it creates the store's entries and lets the buffers reach their
    // size.
    record.Save();  // the keys are made
    // One hour and one microsecond on, so the second save has new stamps to write and cannot pass
    // by finding nothing changed. The stamps keep their length and show whole seconds, hence
    // 10:00:00.
    clockMicros = 3600LL * 1'000'000 + 1;
    const size_t before = test::AllocationCount();
    record.Save();
    // Taken before the log setting is restored and before the checks, so that only the save lies
    // between the two counts.
    const size_t made = test::AllocationCount() - before;
    // The switch is global, so it is put back before a failing check could be reported.
    Log::SetEnabled(logWasOn);
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(store.GetString("LastConnectTime"), "2026-12-23T10:00:00");
    EXPECT_EQ(store.GetString("LatestTimeSeen"), "2026-12-23T10:00:00");
}

TEST_F(GameRecordTest, HeldSavesWriteNothingUntilTheNextGameOpens) {
    std::vector<std::string> journal;
    RecordingStore recording(&journal);
    UseStore(recording);
    GameRecord& record = GameRecord::Instance();
    record.RegisterSaveStep("Click", SaveRank::Click, owner, [&] { Prefs::SetString("Coin", "1"); });
    // The hold lives in the singleton, so it would reach into later tests if Init below did not
    // lift it.
    record.HoldSavesUntilRestart();
    journal.clear();
    record.Save();
    record.SaveNow();
    // Twice the autosave period is enough to make a tick due, so the empty journal shows that the
    // hold covers autosaves as well as the two direct calls.
    record.AutosaveTick(GameRecord::AUTOSAVE_SECONDS * 2);
    EXPECT_EQ(journal, std::vector<std::string>{}) << "no step, no stamp, no flush";

    record.Init();
    EXPECT_FALSE(record.SavesHeld());
    // Init itself writes the count of game starts, which is cleared away here so that the first
    // entry belongs to the save.
    journal.clear();
    record.Save();
    EXPECT_EQ(journal.front(), "SetString Coin");
    EXPECT_EQ(journal.back(), "Save");
}

TEST_F(GameRecordTest, SaveStepsLeaveWithTheirOwnerOnly) {
    GameRecord& record = GameRecord::Instance();
    std::vector<std::string> calls;
    Owner& replacement = *owners.CreateObject("Replacement")->AddComponent<Owner>();
    record.RegisterSaveStep("Click", SaveRank::Click, owner, [&] { calls.push_back("first"); });
    // A copy of the wallet that replaced this one registers; the old one leaving must not take the
    // new one's step with it.
    record.RegisterSaveStep("Click", SaveRank::Click, replacement, [&] { calls.push_back("second"); });
    // The name is registered, but by now to replacement. The owner does not match, so the call
    // changes nothing and the second step runs below.
    record.UnregisterSaveStep("Click", owner);
    record.Save();
    // Only one entry: registering a name again replaces its step, whoever registered it first.
    EXPECT_EQ(calls, std::vector<std::string>{"second"});

    record.UnregisterSaveStep("Click", replacement);
    calls.clear();
    record.Save();
    EXPECT_TRUE(calls.empty());
    // With nobody on the field (and no play-time counter) the stamp is still written.
    EXPECT_EQ(store.GetString("LastConnectTime"), "2026-12-23T09:00:00");
    // The play time is written only when a counter exists, so no zero is stored over a missing
    // value.
    EXPECT_FALSE(store.HasKey("PlayTime"));
}

TEST_F(GameRecordTest, ADestroyedComponentsSaveStepNoLongerRuns) {
    GameRecord& record = GameRecord::Instance();
    int runs = 0;
    GameObject* leaving = owners.CreateObject("Leaving");
    // Registers and forgets to unregister: going away must take the step with it all the same.
    record.RegisterSaveStep("Leaving", 50, *leaving->AddComponent<Owner>(), [&] { ++runs; });
    record.Save();
    EXPECT_EQ(runs, 1);
    // Nothing runs between this and the next save, so the step has to be found dead without help
    // from a later frame.
    owners.Destroy(leaving);  // outside a frame: at once
    record.Save();
    EXPECT_EQ(runs, 1) << "ran for a destroyed component";
    // The name has left the list as well; the step is not merely skipped.
    EXPECT_FALSE(record.saveSteps().Has("Leaving"));
}

TEST_F(GameRecordTest, SaveStepsRunByRankThenInTheOrderTheyRegistered) {
    GameRecord& record = GameRecord::Instance();
    std::vector<std::string> calls;
    // Listed out of rank order, with two steps sharing 150. Sorting by rank alone would leave
    // those two undecided, so the order of registration settles it: tie-a before tie-b.
    const struct {
        const char* name;
        int rank;
    } steps[] = {{"late", 300}, {"tie-a", 150}, {"early", 10}, {"tie-b", 150}, {"Click", SaveRank::Click}};
    std::vector<Owner*> made;
    for (const auto& s : steps) {
        made.push_back(owners.CreateObject(s.name)->AddComponent<Owner>());
        // The name is captured as its own string because the step runs long after this iteration.
        record.RegisterSaveStep(s.name, s.rank, *made.back(),
                                [&calls, name = std::string(s.name)] { calls.push_back(name); });
    }
    const std::vector<std::string> expected = {"early", "Click", "tie-a", "tie-b", "late"};
    for (int round = 0; round < 2; ++round) {  // the same order every time
        calls.clear();
        record.Save();
        EXPECT_EQ(calls, expected);
    }
    EXPECT_EQ(record.saveSteps().Names(), expected);
    // A step that registers again keeps its name once, and moves behind its equals.
    record.RegisterSaveStep("tie-a", 150, *made[1], [&] { calls.push_back("tie-a again"); });
    calls.clear();
    record.Save();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "Click", "tie-b", "tie-a again", "late"}));
    // The steps refer to the local calls vector, and their owners live until the fixture goes, so
    // they are removed by hand before the vector does.
    for (size_t i = 0; i < made.size(); ++i) record.UnregisterSaveStep(steps[i].name, *made[i]);
}

TEST_F(GameRecordTest, AStepMayLeaveOrJoinWhileTheSaveRuns) {
    GameRecord& record = GameRecord::Instance();
    std::vector<std::string> calls;
    Owner& other = *owners.CreateObject("Other")->AddComponent<Owner>();
    // Click has the lower rank and runs first, so it changes the list while GuardianManager is
    // still to come. After removing itself it goes on using its captures, which means the running
    // function has to stay alive until it returns.
    record.RegisterSaveStep("Click", SaveRank::Click, owner, [&] {
        calls.push_back("Click");
        record.UnregisterSaveStep("Click", owner);
        record.UnregisterSaveStep("GuardianManager", other);
        // Rank 1 would put this step ahead of Click. It still waits for the next save, so a save
        // runs only steps that were registered when it began and are still registered when their
        // turn comes.
        record.RegisterSaveStep("Joined", 1, other, [&] { calls.push_back("Joined"); });
    });
    record.RegisterSaveStep("GuardianManager", SaveRank::GuardianManager, other,
                            [&] { calls.push_back("GuardianManager"); });
    record.Save();
    EXPECT_EQ(calls, std::vector<std::string>{"Click"}) << "a step removed mid-save still ran, or one joined";
    calls.clear();
    record.Save();
    // Both earlier steps are gone for good, and the one that joined now runs alone.
    EXPECT_EQ(calls, std::vector<std::string>{"Joined"});
    record.UnregisterSaveStep("Joined", other);
}

TEST_F(GameRecordTest, AFailingStepDoesNotStopTheSave) {
    std::vector<std::string> journal;
    RecordingStore recording(&journal);
    UseStore(recording);
    std::vector<std::string> lines;
    LogCapture capture(&lines);
    GameRecord& record = GameRecord::Instance();
    bool guardiansSaved = false;
    // The throwing step has the lower rank, so everything checked below happens after the failure:
    // the next step, the time stamp and the flush.
    record.RegisterSaveStep("Click", SaveRank::Click, owner,
                            [] { throw std::runtime_error("wallet broke"); });
    record.RegisterSaveStep("GuardianManager", SaveRank::GuardianManager, owner,
                            [&] { guardiansSaved = true; });
    EXPECT_NO_THROW(record.Save());
    EXPECT_TRUE(guardiansSaved);
    EXPECT_EQ(recording.GetString("LastConnectTime"), "2026-12-23T09:00:00");
    // Asserted rather than expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "Save");
    // One and the same line must carry both the step's name and the exception's text; finding them
    // in separate lines would not count.
    bool reported = false;
    for (auto& line : lines)
        reported |= line.find("Click") != std::string::npos && line.find("wallet broke") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(GameRecordTest, ResetEmptiesTheStoreFlushesItAndDefaultsReturn) {
    std::vector<std::string> journal;
    RecordingStore recording(&journal);
    UseStore(recording);
    GameRecord& record = GameRecord::Instance();
    // The values differ from the defaults checked at the end, so a reset that left a key behind
    // would show.
    record.SetSkill_Level_07(1);
    record.SetGem(5);
    record.SetIsCoinEffect(0);
    record.SetArrayInt("Chest_Level", 0, 12);
    recording.SetString("System_Language", "Korean");
    recording.SetString("LastConnectTime", "2026-12-23T09:00:00");
    recording.SetFloat("PlayTime", 99.0f);
    // Leaves the journal to the reset alone. Exactly two entries are then expected, so nothing,
    // not even a time stamp, is written after the wipe.
    journal.clear();

    record.Reset();

    EXPECT_EQ(journal, (std::vector<std::string>{"DeleteAll", "Save"}));
    EXPECT_TRUE(recording.Entries().empty());
    EXPECT_EQ(record.Skill_Level_07(), 0);  // until its skill entry seeds it again
    // With the keys gone the getters fall back to their defaults, here 90 and not the 5 set above.
    EXPECT_EQ(record.Gem(), 90);
    EXPECT_EQ(record.IsCoinEffect(), 1);
    EXPECT_EQ(record.GetArrayInt("Chest_Level", 0), 0);
}

}  // namespace
}  // namespace nc
