// The cloud record of a played game through the real main scene: built, applied to a fresh
// store, and the game started again on that store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/Guardian.h"
#include "field/GuardianManager.h"
#include "online/CloudManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Prefs.h"
#include "progression/CollectionWindow.h"
#include "progression/DotCheck.h"
#include "progression/GuardianButton.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Plays a rich saved game in the real main scene, turns it into a cloud record and checks what
// that record restores. Played fills the fixture's store and only then opens the scene, so the
// game starts from those values; cloud and Placed reach into the running scene and need it open.
// RecordKeys lists the keys that a complete record must hold, and ValueOf reads them from either
// store for comparison. One test goes on to start a second game on the loaded store, after the
// first host is gone.
struct CloudRoundTrip : RestartableMainGame {
    // A game well under way: every kind of progress the record carries, two guardians on the
    // field with their time and place.
    void Played() {
        // Gold is kept as text because amounts like this one are far beyond a 32-bit int.
        store.SetString("Coin", "987654321987654321");
        store.SetInt("Gem", 1234);
        // Each index gets its own value, such as level 13 and tap count 16 for chest 3, so entries
        // swapped or shifted by one would show up in the comparison.
        for (int i = 0; i < 9; ++i) {
            store.SetInt("Chest_Level" + std::to_string(i), 10 + i);
            store.SetInt("Chest_FeverTapCount" + std::to_string(i), 5 * i + 1);
        }
        store.SetInt("Collection_Item3", 7);
        store.SetInt("Collection_Item40", 2);
        for (int s = 1; s <= 8; ++s) store.SetInt("Skill_Level_0" + std::to_string(s), 20 + s);
        store.SetInt("Map_Level1", 1);
        store.SetInt("Map_Level2", 1);
        store.SetInt("Selected_MapId", 1);
        store.SetInt("Mission_Level0", 2);
        store.SetInt("Mission_Level3", 1);
        // The counters take 100 to 107 in turn, so two of them exchanged in the record cannot go
        // unnoticed.
        int n = 100;
        for (const char* counter :
             {"TotalTapCount", "Total_Chest_Open", "Total_Use_Potion", "Total_Npc_Kill", "TotalRewardAdCount",
              "TotalBlitzCount", "TotalRebirthCount", "TotalGamePlay"})
            store.SetInt(counter, n++);
        store.SetInt("MUTE_MUSIC", 1);
        store.SetInt("MUTE_SOUND", 0);
        store.SetInt("IsCoinEffect", 0);
        store.SetFloat("PlayTime", 4000.25f);
        store.SetInt("MagicKey", 3);
        store.SetInt("MagicKey_LimitedSale", 50);
        store.SetInt("FeverTapCount", 100);
        store.SetInt("Rebirth_Active_Level", 120);
        store.SetInt("Inven_Level", 5);
        store.SetInt("Max_Inven_Level", 20);
        store.SetInt("TutorialStep", 99);
        store.SetInt("Guardian_Unlock0", 1);
        store.SetInt("Guardian_Unlock2", 1);
        // Guardians 2 and 5 have a time and a place and so stand on the field; guardian 0 is
        // unlocked only.
        store.SetInt("Guardian_ShowTime2", 300);
        store.SetFloat("Guardian_PosX2", 1.25f);
        store.SetFloat("Guardian_PosY2", -1.5f);
        store.SetInt("Guardian_Unlock5", 1);
        store.SetInt("Guardian_ShowTime5", 1000);
        store.SetFloat("Guardian_PosX5", -2.0f);
        store.SetFloat("Guardian_PosY5", -2.2f);
        Open();
    }
    CloudManager& cloud() { return *CloudManager::Instance(host->world()); }
    // Gives null for a guardian that is not on the field, so the tests call through it only for 2
    // and 5.
    Guardian* Placed(int id) { return host->Get<GuardianManager>("GuardianManager")->Get_Guardian(id); }

    // Every key the record is made of, by the scene's own lists.
    std::vector<std::string> RecordKeys() {
        // The lengths of the families come from the open scene, so a chest or mission added there
        // is checked without a change here. It has to be called while the host is still alive.
        std::vector<std::string> keys = {"Coin",
                                         "Gem",
                                         "Selected_MapId",
                                         "MUTE_MUSIC",
                                         "MUTE_SOUND",
                                         "IsCoinEffect",
                                         "PlayTime",
                                         "MagicKey",
                                         "MagicKey_LimitedSale",
                                         "FeverTapCount",
                                         "Rebirth_Active_Level",
                                         "Inven_Level",
                                         "Max_Inven_Level",
                                         "TutorialStep",
                                         "TotalTapCount",
                                         "Total_Chest_Open",
                                         "Total_Use_Potion",
                                         "Total_Npc_Kill",
                                         "TotalRewardAdCount",
                                         "TotalBlitzCount",
                                         "TotalRebirthCount",
                                         "TotalGamePlay"};
        // Adds name0 up to name(count - 1); a count of 0 adds nothing, which is why the test asks
        // for a minimum number of keys.
        auto family = [&](const char* name, size_t count) {
            for (size_t i = 0; i < count; ++i) keys.push_back(name + std::to_string(i));
        };
        const size_t chests = host->Get<ChestData>("ChestData")->_chests.size();
        family("Chest_Level", chests);
        family("Chest_FeverTapCount", chests);
        family("Collection_Item", CollectionWindow::kSlots);
        // Skills are numbered from 01 to 08, so the helper, which starts at 0, does not fit them.
        for (int s = 1; s <= 8; ++s) keys.push_back("Skill_Level_0" + std::to_string(s));
        family("Map_Level", host->Get<AutoGold>("AutoGold")->mapItems.size());
        DotCheck& dots = *host->Get<DotCheck>("DotCheck");
        family("Mission_Level", dots._buttons_Mission.size());
        family("Guardian_Unlock", dots._buttons_Guardian.size());
        family("Guardian_ShowTime", dots._buttons_Guardian.size());
        // These three exist only for guardians on the field, the two that Played puts there; the
        // show times are in the list already, as they are written for every guardian.
        for (int id : {2, 5})
            for (const char* f : {"Guardian_Type", "Guardian_PosX", "Guardian_PosY"})
                keys.push_back(f + std::to_string(id));
        return keys;
    }
};

// Returns the value with its type, so an int stored as text would not pass as equal. An absent key
// gives a marker string instead of a default that could match by chance.
PrefValue ValueOf(const IPrefStore& store, const std::string& key) {
    for (auto& [k, v] : store.Entries())
        if (k == key) return v;
    return std::string("(missing)");
}

TEST_F(CloudRoundTrip, ARecordOfAPlayedGameGivesBackEveryKeyAndTheSameGame) {
    Played();
    // Guardian 5 starts at 1000, so the time has to fall before saving for the check further down
    // to tell a running clock from the stored start value.
    host->RunFor(2.5);  // the guardians' clocks run
    const std::string record = cloud().Save_String();
    const std::vector<std::string> keys = RecordKeys();
    ASSERT_GE(keys.size(), 250u) << "the scene's lists are all there";

    MemoryPrefStore fresh;
    const CloudManager::LoadResult r = CloudManager::ApplyRecord(fresh, record);
    ASSERT_TRUE(r.applied) << r.error;
    EXPECT_EQ(r.skipped, 0);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(fresh.HasKey(key));
        // Keys the game never stored are written with what a read of them yields.
        const PrefValue played = store.HasKey(key) ? ValueOf(store, key) : PrefValue(0);
        // No frame runs between building the record and this comparison, so the store still holds
        // the moment that was saved.
        EXPECT_EQ(ValueOf(fresh, key), played);
    }
    EXPECT_EQ(fresh.GetString("Cloud_Save_Time"), CloudManager::Load_String_LastSaveDate(record));
    EXPECT_EQ(fresh.GetString("Cloud_Save_Time").rfind("1/1/2026 12:00:", 0), 0u) << "the host's local time";
    EXPECT_EQ(fresh.GetInt("Guardian_ShowTime5"), store.GetInt("Guardian_ShowTime5"));
    EXPECT_LT(fresh.GetInt("Guardian_ShowTime5"), 1000) << "the time left when saved";

    // The game started on the loaded store stands where the played one stood.
    const BigInteger gold = host->Get<Click>("Click")->_bigInt_Gold;
    // Levels, place and time are copied out now because the chests and guardians go with the host
    // below.
    std::vector<int> levels;
    for (const TreasureBox* chest : host->Get<ChestData>("ChestData")->_chests)
        levels.push_back(chest->level());
    const Vector3 at = Placed(5)->transform().position();
    const int timeLeft = Placed(5)->_showTime;
    // The first game ends completely before the second starts, so the second can only know what is
    // in fresh. That store is declared earlier than the new host and therefore outlives it.
    host->Quit();
    host.reset();
    HeadlessHost::Config config;
    config.store = &fresh;
    HeadlessHost again(config);
    ASSERT_TRUE(OpenMainScene(again));
    EXPECT_GE(again.Get<Click>("Click")->_bigInt_Gold, gold) << "idle gold may have come in since";
    std::vector<int> levelsAgain;
    for (const TreasureBox* chest : again.Get<ChestData>("ChestData")->_chests)
        levelsAgain.push_back(chest->level());
    EXPECT_EQ(levelsAgain, levels);
    GuardianManager& guardians = *again.Get<GuardianManager>("GuardianManager");
    Guardian* guardian = guardians.Get_Guardian(5);
    ASSERT_NE(guardian, nullptr);
    // Compared exactly, since a coordinate must come through the text of the record and a new
    // start without drifting.
    EXPECT_EQ(guardian->transform().position().x, at.x);
    EXPECT_EQ(guardian->transform().position().y, at.y);
    EXPECT_LE(guardian->_showTime, timeLeft);
    // The clock already runs while the scene opens, so up to two seconds may be missing; a time
    // above timeLeft would mean that the guardian had been given a fresh one.
    EXPECT_GE(guardian->_showTime, timeLeft - 2) << "only the seconds of the start have run";
    EXPECT_NE(guardians.Get_Guardian(2), nullptr);
    EXPECT_EQ(guardians.Get_Guardian(1), nullptr);
    again.Quit();
}

TEST_F(CloudRoundTrip, APlacedGuardiansTimeReplacesTheZeroOfItsEntry) {
    Played();
    // Set directly just before saving, so the record must contain exactly 300 however far the
    // clock ran while the scene opened.
    Placed(2)->_showTime = 300;
    const std::string record = cloud().Save_String();
    const size_t zero = record.find(";INT#Guardian_ShowTime2#0;");
    const size_t kept = record.find(";INT#Guardian_ShowTime2#300;");
    ASSERT_NE(zero, std::string::npos) << record;
    ASSERT_NE(kept, std::string::npos) << record;
    // The record names this key twice, first with 0 among the entries and then with the real time.
    // The later piece wins on loading, so the reverse order would bring the guardian back with no
    // time left.
    EXPECT_LT(zero, kept);
    EXPECT_LT(record.find(";INT#Guardian_Unlock7#0;"), kept) << "every entry comes before the field";

    MemoryPrefStore fresh;
    ASSERT_TRUE(CloudManager::ApplyRecord(fresh, record).applied);
    EXPECT_EQ(fresh.GetInt("Guardian_ShowTime2"), 300);
    // The fallback of -1 tells a written 0 from a missing key: guardian 4 is not on the field, so
    // only its entry's zero is there.
    EXPECT_EQ(fresh.GetInt("Guardian_ShowTime4", -1), 0);
}

TEST_F(CloudRoundTrip, LoadingARecordInTheGameWritesTheInstalledStore) {
    Played();
    // The last piece is broken on purpose: chest 0 must keep the 10 that Played gave it while the
    // gems change to 4321.
    const std::string record = "STRING#Cloud_Save_Time#then;INT#Gem#4321;INT#Chest_Level0#12x";
    const uint64_t flushes = store.FlushCount();
    const CloudManager::LoadResult r = cloud().Load_String(record);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(store.GetInt("Gem"), 4321);
    EXPECT_EQ(store.GetInt("Chest_Level0"), 10);
    EXPECT_EQ(store.GetString("Cloud_Save_Time"), "then");
    // Only a rise is asked for, not an exact number, because the running game may flush the same
    // store too.
    EXPECT_GT(store.FlushCount(), flushes);
}

}  // namespace
}  // namespace nc
