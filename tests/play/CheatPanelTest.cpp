// The developer panel played through the real main scene: only developer mode has a way in from
// the settings window; each button changes what it says; the reset and the language switch
// restart from the start scene; the leaderboard fetch logs what the game services answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/GameRecord.h"
#include "devtools/CheatWindow.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/Guardian.h"
#include "field/GuardianManager.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/UIManager.h"
#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "progression/MagicKeyButton.h"
#include "services/LocalizationManager.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// The tests start the game with or without the developer flag, open the panel through the settings
// window, press its buttons, and compare the wallet, the records and the store before and after.
// The store belongs to the fixture and not to the host, so saved values can be set before the game
// starts and read across a restart. A restart replaces the scene's objects, so the helpers look
// them up on every call. The search below goes depth first, the object itself before its children,
// and also finds hidden objects; it returns null when the name is absent.
GameObject* FindUnder(GameObject& from, std::string_view name) {
    if (from.name() == name) return &from;
    for (auto& child : from.children())
        if (GameObject* found = FindUnder(*child, name)) return found;
    return nullptr;
}

struct CheatPanel : ::testing::Test {
    // Declared before the host, so it is destroyed after it: the host works on a pointer to this
    // store for its whole life.
    MemoryPrefStore store;
    std::unique_ptr<HeadlessHost> host;

    void Start(bool developer, const std::function<void(IPrefStore&)>& stored = {}) {
        // The saved values go in before the host exists, so the game finds them when it starts.
        if (stored) stored(store);
        HeadlessHost::Config config;
        config.store = &store;
        host = std::make_unique<HeadlessHost>(config);
        CommandLine flags;
        if (developer) flags.extra["developer"] = "";
        ASSERT_TRUE(OpenMainScene(*host, &flags));
    }
    World& world() { return host->world(); }
    // A reference from here is good until the next restart; keeping one across it would leave it
    // pointing at a destroyed object.
    UIManager& ui() { return *host->Get<UIManager>("UI Manager"); }
    Click& wallet() { return *host->Get<Click>("Click"); }
    // Shown or hidden.
    GameObject* Anywhere(std::string_view name) {
        // Searches from every root because World::Find is used in these tests to tell whether
        // something shows: it gives null for controls that are switched off.
        for (auto& root : world().roots())
            if (GameObject* found = FindUnder(*root, name)) return found;
        return nullptr;
    }
    CheatWindow* panel() {
        GameObject* o = Anywhere("Window_Cheat");
        return o ? o->GetComponent<CheatWindow>() : nullptr;
    }
    // The player's finger on a shown button.
    void TapButton(std::string_view name) { TapShown(*host, name); }
    // Goes the player's way, through the settings. It expects the main screen, and works again
    // after a restart because that ends on the main screen too.
    void OpenPanel() {
        TapButton("Button_Config");
        TapButton("Button_Cheat");
        ASSERT_TRUE(ui()._cheatWindow && ui()._cheatWindow->activeInHierarchy());
    }
    // A panel button pressed as its click does (the list scrolls; a finger would first scroll).
    void Press(std::string_view name) {
        GameObject* window = ui()._cheatWindow;
        // Searched for inside the panel only, so a button of the same name in another window is
        // not pressed by mistake.
        GameObject* o = window ? FindUnder(*window, name) : nullptr;
        ASSERT_NE(o, nullptr) << "no " << name << " in the panel";
        ASSERT_NE(o->GetComponent<Button>(), nullptr);
        o->GetComponent<Button>()->Click();
        // One frame for whatever the click leaves to the next update.
        host->Step();
    }
    // The press restarts the game: the start scene, then the main scene again.
    bool PressRestarts(std::string_view name) {
        // Read before the press, because the press itself may begin the restart.
        const int loads = world().sceneLoadCount();
        Press(name);
        const bool back = host->RunUntil(
            [&] { return world().sceneLoadCount() >= loads + 2 && world().activeSceneName() == "main"; },
            3.0);
        // Two frames let the new scene's objects start; the exact count below then fails if yet
        // another load followed.
        host->Step(2);
        return back && world().sceneLoadCount() == loads + 2;
    }
};

TEST_F(CheatPanel, WithoutDeveloperModeThereIsNoWayIn) {
    Start(false);
    TapButton("Button_Config");
    ASSERT_TRUE(ui()._configWindow->activeInHierarchy());
    // The search covers hidden objects as well, so null means the controls are not in the scene at
    // all, not just switched off.
    for (const char* name :
         {"Button_Cheat", "Window_Cheat", "Button_Cheat_AutoClick", "Button_Cheat_Click100x"})
        EXPECT_EQ(Anywhere(name), nullptr) << name;
    // The window pointer stays null without developer mode, so the opener has to cope with that.
    EXPECT_EQ(ui()._cheatWindow, nullptr);
    // Even the opener itself leaves the settings as they are.
    ui().OnButton_Cheat();
    host->Step();
    EXPECT_TRUE(ui()._configWindow->activeInHierarchy());
    EXPECT_EQ(Anywhere("Window_Cheat"), nullptr);
}

TEST_F(CheatPanel, TheSettingsButtonSwapsTheSettingsForThePanelAndTheControlsShowFromTheStart) {
    Start(true);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->_isCheatUI_On);
    EXPECT_TRUE(world().Find("Button_Cheat_AutoClick"));
    EXPECT_TRUE(world().Find("Button_Cheat_Click100x"));
    OpenPanel();
    EXPECT_FALSE(ui()._configWindow->activeInHierarchy());
    // The back key leaves the panel to the quit dialogue, which must be drawn over it.
    Transform* quit = world().Find("Canvas")->transform().Find("Window_GameQuit");
    ASSERT_NE(quit, nullptr);
    // Siblings are drawn in index order, later ones on top, so the panel needs the lower index.
    EXPECT_LT(ui()._cheatWindow->transform().GetSiblingIndex(), quit->GetSiblingIndex());
    TapButton("Button_Close");
    EXPECT_FALSE(ui()._cheatWindow->activeInHierarchy());
}

TEST_F(CheatPanel, EachWalletAndProgressButtonChangesItsValue) {
    Start(true);
    OpenPanel();
    GameRecord& record = GameRecord::Instance();
    struct Case {
        const char* button;
        std::function<std::string()> read;
        std::string before, after;
    };
    // The readers fetch the value when called, so the same one can be used before and after a
    // press.
    auto gold = [&] { return wallet()._bigInt_Gold.ToString(); };
    auto gems = [&] { return std::to_string(wallet()._gem); };
    auto keys = [&] { return std::to_string(record.MagicKey()); };
    auto ceiling = [&] { return std::to_string(record.Max_Inven_Level()); };
    auto rebirthsAndCeiling = [&] {
        return std::to_string(record.TotalRebirthCount()) + "/" + std::to_string(record.Max_Inven_Level());
    };
    // The rows build on each other and must keep their order: each gold row starts from the sum
    // the row above left. The four buttons add 10^10, 10^11, 10^15 and 10^18. A rebirth also lifts
    // the inventory ceiling by one, hence 0/11 to 1/12 after the ceiling button has made it 11.
    const Case cases[] = {
        {"Button_AddCoin_0", gold, "0", "10000000000"},
        {"Button_AddCoin_1", gold, "10000000000", "110000000000"},
        {"Button_AddCoin_2", gold, "110000000000", "1000110000000000"},
        {"Button_AddCoin_3", gold, "1000110000000000", "1001000110000000000"},
        {"Button_AddGem", gems, std::to_string(wallet()._gem), std::to_string(wallet()._gem + 100000)},
        {"Button_AddMagicKey", keys, "0", "100"},
        {"Button_LevelUp_Inven", ceiling, "10", "11"},
        {"Button_AddRebirth", rebirthsAndCeiling, "0/11", "1/12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Checked before the press as well, to catch an earlier button that changed a value not
        // its own.
        EXPECT_EQ(c.read(), c.before);
        Press(c.button);
        EXPECT_EQ(c.read(), c.after);
    }
    // What the player sees follows: the counters and the magic-key stock were refreshed.
    EXPECT_EQ(store.GetInt("Gem", 0), wallet()._gem);
    ASSERT_NE(wallet()._text_GemScore, nullptr);
    // Only part of the text is compared, so the check does not depend on how the counter groups or
    // shortens the number.
    EXPECT_NE(wallet()._text_GemScore->text.find("100"), std::string::npos) << wallet()._text_GemScore->text;
    ASSERT_NE(ui()._magicKeyButton, nullptr);
    ASSERT_NE(ui()._magicKeyButton->_text_MagicKey_Count, nullptr);
    EXPECT_EQ(ui()._magicKeyButton->_text_MagicKey_Count->text, "x100");
}

TEST_F(CheatPanel, TheCeilingsHold) {
    Start(true, [](IPrefStore& s) {
        // 999950000 + 100000 would be 1000050000, so the gems stop at 999999999.
        s.SetInt("Gem", 999950000);
        s.SetInt("Max_Inven_Level", 190);
        // 395 + 10 would be 405, so the chest stops at 399.
        s.SetInt("Chest_Level0", 395);
    });
    OpenPanel();
    Press("Button_AddGem");
    EXPECT_EQ(wallet()._gem, 999999999);
    Press("Button_LevelUp_Inven");
    // A rebirth raises the ceiling by one elsewhere; at 190 that part is dropped while the rebirth
    // itself still counts.
    Press("Button_AddRebirth");
    EXPECT_EQ(GameRecord::Instance().Max_Inven_Level(), 190);
    EXPECT_EQ(GameRecord::Instance().TotalRebirthCount(), 1) << "the rebirth counts even at the ceiling";
    Press("Button_LevelUpChest");
    EXPECT_EQ(store.GetInt("Chest_Level0", 0), 399);
    ASSERT_NE(wallet().Chest(0), nullptr);
    // The chest in the scene must agree with the store, or the two would differ until the next
    // load.
    EXPECT_EQ(wallet().Chest(0)->level(), 399);
}

TEST_F(CheatPanel, ChestsRiseTenLevelsEach) {
    Start(true, [](IPrefStore& s) {
        s.SetInt("Chest_Level0", 5);
        s.SetInt("Chest_Level3", 120);
    });
    OpenPanel();
    Press("Button_LevelUpChest");
    // One press raises both chests by ten: 5 becomes 15 and 120 becomes 130.
    EXPECT_EQ(store.GetInt("Chest_Level0", 0), 15);
    EXPECT_EQ(store.GetInt("Chest_Level3", 0), 130);
    EXPECT_EQ(wallet().Chest(3)->level(), 130);
}

TEST_F(CheatPanel, ArtifactsComeOneToNineOfEachAndNeverPastTheCap) {
    Start(true, [](IPrefStore& s) { s.SetInt("Collection_Item0", 99); });  // full at inventory level 0
    OpenPanel();
    CollectionWindow* collection = panel()->_collectionWindow;
    ASSERT_NE(collection, nullptr);
    Press("Button_AddItem");
    int kinds = 0;
    for (int id = 0; id < CollectionWindow::kSlots; ++id) {
        const int count = collection->_collectionCounts[static_cast<size_t>(id)];
        // Some ids have no artifact. The button must leave those at 0, and they are not counted as
        // kinds.
        if (!collection->SlotExists(id)) {
            EXPECT_EQ(count, 0) << "empty slot " << id;
            continue;
        }
        ++kinds;
        if (id == 0) {
            EXPECT_EQ(count, 99) << "a full artifact takes nothing more";
            continue;
        }
        EXPECT_GE(count, 1) << id;
        EXPECT_LE(count, 9) << id;
        // What the window holds in memory must also have been saved.
        EXPECT_EQ(store.GetInt("Collection_Item" + std::to_string(id), 0), count) << id;
    }
    // Guards the loop itself: with no slots existing, the checks above would be skipped and the
    // test would pass empty.
    EXPECT_GT(kinds, 100);
}

TEST_F(CheatPanel, BlitzGuardiansAndTheControlSwitch) {
    Start(true, [](IPrefStore& s) {
        s.SetInt("Guardian_Unlock0", 1);
        s.SetInt("Guardian_ShowTime0", 500);
    });
    OpenPanel();
    CoolTimeButtonBlitz* blitz = ui()._coolTimeButton_Blitz;
    ASSERT_NE(blitz, nullptr);
    Press("Button_BlitzActive");
    // The button fills the tap counter to its maximum, the state in which the blitz button can be
    // pressed.
    EXPECT_EQ(GameRecord::Instance().FeverTapCount(), blitz->_maxTap);
    EXPECT_TRUE(blitz->btn->IsInteractable()) << "the blitz is ready to fire";

    auto* guardians = host->Get<GuardianManager>("GuardianManager");
    ASSERT_NE(guardians->Get_Guardian(0), nullptr);
    Press("Button_Reset_Guardian");
    // The saved show time of 500 goes back to 10.
    EXPECT_EQ(guardians->Get_Guardian(0)->_showTime, 10);

    Press("Button_CheatOnOff");
    EXPECT_FALSE(panel()->_isCheatUI_On);
    // World::Find gives null for a hidden control, so this says that it is switched off, not that
    // it was destroyed; the second press brings it back.
    EXPECT_EQ(world().Find("Button_Cheat_AutoClick"), nullptr);
    EXPECT_EQ(world().Find("Button_Cheat_Click100x"), nullptr);
    Press("Button_CheatOnOff");
    EXPECT_TRUE(world().Find("Button_Cheat_AutoClick"));
    EXPECT_TRUE(world().Find("Button_Cheat_Click100x"));
}

TEST_F(CheatPanel, TheTwoControlsClickForThePlayerAndPayAHundredfold) {
    Start(true);
    // A tap on the open field pays the gold per tap; the hundred-fold control multiplies it.
    const Vector3 field{0, -1.0f, 0};
    // Returns the gain and not the balance, so gold from earlier taps does not matter.
    auto goldOfOneTap = [&] {
        const BigInteger before = wallet()._bigInt_Gold;
        host->Tap(field);
        host->Step();
        return (wallet()._bigInt_Gold - before).ToString();
    };
    const std::string plain = goldOfOneTap();
    // With a plain tap worth 0, the hundred-fold check would pass as 0 * 100 = 0.
    ASSERT_NE(plain, "0");
    TapButton("Button_Cheat_Click100x");
    EXPECT_TRUE(ui()._isClick100x);
    EXPECT_EQ(goldOfOneTap(), (BigInteger::Parse(plain) * BigInteger(100)).ToString());
    // The same button switches the effect off again, and the gain must fall back to the plain one.
    TapButton("Button_Cheat_Click100x");
    EXPECT_EQ(goldOfOneTap(), plain);

    const int taps = GameRecord::Instance().TotalTapCount();
    TapButton("Button_Cheat_AutoClick");
    EXPECT_TRUE(ui()._isAutoClick);
    host->RunFor(1.5);
    // 1.5 s / 0.15 s = 10 clicks; asking for 9 leaves room for one that falls just outside the
    // run.
    EXPECT_GE(GameRecord::Instance().TotalTapCount() - taps, 9) << "a click every 0.15 s";
    TapButton("Button_Cheat_AutoClick");
    // Read after the tap that switches the clicking off, so a click made during that tap's own
    // frames is not held against it.
    const int stopped = GameRecord::Instance().TotalTapCount();
    host->RunFor(1.0);
    EXPECT_EQ(GameRecord::Instance().TotalTapCount(), stopped);
}

TEST_F(CheatPanel, ResetEverythingEmptiesTheStoreAndStartsAFreshGame) {
    Start(true, [](IPrefStore& s) {
        s.SetInt("TotalGamePlay", 40);
        s.SetInt("TotalRebirthCount", 3);
        s.SetInt("Chest_Level2", 50);
        s.SetString("Coin", "123456789");
    });
    OpenPanel();
    // Turns false when the object it refers to is destroyed, which shows that the restart replaced
    // the texts and did not keep the old ones.
    const Ref<LocalizationManager> oldTexts(LocalizationManager::instance);
    LogCapture log;
    const int loads = world().sceneLoadCount();
    // The click itself empties the store, before the restart reads anything.
    FindUnder(*ui()._cheatWindow, "Button_ResetSaveData")->GetComponent<Button>()->Click();
    // The button is clicked directly here because Press would run a frame first, and the restart
    // could already have written new values.
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.HasInfo("<color=red>[ConfigWindow] OnButton_ResetSaveData()</color>"));
    ASSERT_TRUE(host->RunUntil(
        [&] { return world().sceneLoadCount() == loads + 2 && world().activeSceneName() == "main"; }, 3.0));
    host->Step(2);
    EXPECT_FALSE(oldTexts) << "the texts were loaded afresh";
    GameRecord& record = GameRecord::Instance();
    // The saved 40 is gone. Had the count survived the reset, it would be 41.
    EXPECT_EQ(record.TotalGamePlay(), 1) << "counted as the first game";
    EXPECT_EQ(record.TotalRebirthCount(), 0);
    EXPECT_EQ(store.GetInt("Chest_Level2", 0), 0);
    EXPECT_EQ(wallet()._bigInt_Gold.ToString(), "0");
    EXPECT_NE(panel(), nullptr) << "developer mode lasts across the restart";
}

TEST_F(CheatPanel, ALanguageButtonStoresItsLanguageAndRestarts) {
    Start(true);
    OpenPanel();
    // A restart counts as another game, which the last check of this half relies on.
    const int gamesBefore = GameRecord::Instance().TotalGamePlay();
    ASSERT_TRUE(PressRestarts("Button_SystemLanguage_Russian"));
    EXPECT_EQ(store.GetString("System_Language", ""), "Russian");
    ASSERT_NE(LocalizationManager::instance, nullptr);
    // Looks up a real text, to show that the new language was loaded and not just stored.
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("CHEAT_OPEN"), "Разработчик");
    EXPECT_EQ(GameRecord::Instance().TotalGamePlay(), gamesBefore + 1);

    // An id outside the table writes nothing, and still restarts.
    OpenPanel();
    const int loads = world().sceneLoadCount();
    // One past the last id, as the table runs from 0 to 13. The handler is called directly, since
    // the buttons carry ids inside the table.
    panel()->OnButton_SystemLanguage(14);
    EXPECT_EQ(store.GetString("System_Language", ""), "Russian");
    EXPECT_TRUE(host->RunUntil([&] { return world().sceneLoadCount() == loads + 2; }, 3.0));
}

TEST_F(CheatPanel, EveryLanguageIdStoresThePlatformsName) {
    Start(true);
    // Each entry serves twice: it ends the name of the button to press and is the text that must
    // be stored.
    const char* expected[] = {"Korean",
                              "English",
                              "Japanese",
                              "German",
                              "French",
                              "Portuguese",
                              "Italian",
                              "Spanish",
                              "Russian",
                              "ChineseSimplified",
                              "ChineseTraditional",
                              "Thai",
                              "Vietnamese",
                              "Indonesian"};
    for (int id = 0; id < 14; ++id) {
        SCOPED_TRACE(id);
        // The panel has to be opened in each round, because the restart before it built a new main
        // scene with the panel closed.
        OpenPanel();
        ASSERT_TRUE(PressRestarts(std::string("Button_SystemLanguage_") + expected[id]));
        EXPECT_EQ(store.GetString("System_Language", ""), expected[id]);
    }
}

TEST_F(CheatPanel, TheLeaderboardFetchLogsTheTopScoresOrTheFailure) {
    Start(true);
    OpenPanel();
    FakeGameServices& services = host->gameServices();
    const std::string board = panel()->_leaderboardId_Items;
    {
        // The block ends this capture before the second one starts, so the lines of the failed
        // fetch stay out of the later counts.
        LogCapture log;
        Press("Button_Rank_PlayerId");  // signed out: no scores
        host->Step();
        EXPECT_TRUE(log.HasInfo("[CheatWindow] OnButton_Rank_PlayerId()"));
        EXPECT_TRUE(log.HasInfo("[Leaderboard] Failed to retrieved score"));
    }
    // The request is sent even when signed out; the failure comes from the answer.
    ASSERT_EQ(services.scoreRequests.size(), 1u);
    // A reference into the list of requests. It is used up before the second fetch adds to that
    // list, which could move its elements.
    const FakeGameServices::ScoreRequest& asked = services.scoreRequests[0];
    EXPECT_EQ(asked.leaderboardId, board);
    EXPECT_EQ(asked.start, LeaderboardStart::TopScores);
    EXPECT_EQ(asked.rowCount, 10);
    EXPECT_EQ(asked.collection, LeaderboardCollection::Public);
    EXPECT_EQ(asked.timeSpan, LeaderboardTimeSpan::AllTime);

    services.signedIn = true;
    // Twelve rows for a request of ten, so the limit is put to the test. The scores fall from 99
    // for player1 to 88 for player12.
    for (int i = 1; i <= 12; ++i)
        services.leaderboardRows[board].push_back({i, "player" + std::to_string(i), board,
                                                   std::to_string(100 - i) + " %", 100 - i,
                                                   "Player " + std::to_string(i)});
    LogCapture log;
    Press("Button_Rank_PlayerId");
    host->Step();
    const std::vector<std::string> lines = log.Texts(LogLevel::Info);
    auto at = std::find(lines.begin(), lines.end(), "Retrieved 10 scores");
    ASSERT_NE(at, lines.end());
    // The six lines right after the heading are the first row: rank, user, board, formatted value,
    // value and a divider. Rank 1 has 100 - 1 = 99.
    const std::vector<std::string> first(at + 1, at + 7);
    EXPECT_EQ(first, (std::vector<std::string>{"# Rank = 1", "# UserID = player1",
                                               "# leaderboardID = " + board, "# formattedValue = 99 %",
                                               "# value = 99", "-----------------------------"}));
    // One rank line per row printed, so ten of the twelve.
    EXPECT_EQ(log.Count(LogLevel::Info, {"# Rank = "}), 10);
    EXPECT_TRUE(log.HasInfo("# UserID = player10"));
    // The first row past the limit must not appear.
    EXPECT_FALSE(log.HasInfo("# UserID = player11"));
}

}  // namespace
}  // namespace nc
