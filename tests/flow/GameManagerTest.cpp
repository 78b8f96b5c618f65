// The game manager and the video advert button: what the manager does when the main scene is
// made and starts, the map and its music, the advert rewards and their cool-down, the full
// reload, and what the advert button shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameRecord.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/GameManager.h"
#include "flow/RewardedVideoSource.h"
#include "flow/VideoAdButton.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "scenes/GameScenes.h"
#include "services/LocalizationManager.h"
#include "services/SoundManager.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// An advert network whose readiness the test sets; it plays nothing.
struct ReadyNetwork : ComponentOf<ReadyNetwork, RewardedVideoSource> {
    // Starts false, so in a newly built scene no video is ready until the test says so.
    bool ready = false;
    bool IsVideoReady() const override { return ready; }
    void Set_AdType(int) override {}
    void PlayVideo() override {}
};

// A small main screen: the sound and text managers, the field's background, the chest tables,
// the game manager and (optionally) the video advert button with its two labels.
struct GameManagerScene : ::testing::Test {
    // Held by pointer so a test can swap in a new host between table rows. The raw pointers below
    // refer to objects of the current host's world, so after NewHost they are stale until Build
    // fills them again.
    std::unique_ptr<HeadlessHost> host;
    GameManager* gm = nullptr;
    SpriteRenderer* background = nullptr;
    SoundManager* sound = nullptr;
    ChestData* chestData = nullptr;
    VideoAdButton* ad = nullptr;
    ReadyNetwork* network = nullptr;  // on "VideoAd"
    Button* adButton = nullptr;
    Image* adImage = nullptr;
    TextLabel* coolTimeText = nullptr;
    TextLabel* gemText = nullptr;
    LogCapture log;

    void SetUp() override { NewHost(); }

    // A fresh device and store (the old host goes first: it uninstalls what it installed).
    void NewHost() {
        host.reset();
        HeadlessHost::Config c;
        // A fixed clock makes the stamped start time predictable: the start test expects exactly
        // "2026-03-14T15:09:26".
        c.now = {2026, 3, 14, 15, 9, 26};
        host = std::make_unique<HeadlessHost>(c);
        // The capture belongs to the fixture and outlives each host, so it is emptied here.
        // Otherwise Logged could find a line written under the previous host.
        log.lines.clear();
    }

    // Registers the scene, loads it and runs one step, so the manager has been created and started
    // on return. Values that creation or start reads, such as TotalGamePlay or Selected_MapId,
    // must be in the store before this call.
    void Build(bool withButton = true) {
        host->world().RegisterScene("gm", [this, withButton](World& w) {
            sound = w.CreateObject("SoundManager")->AddComponent<SoundManager>();
            sound->LoadRecordsFromAssets();
            auto* loc = w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
            // The single chest name is put in directly and the manager is marked ready by hand, so
            // the start test can look for "Oak Chest" in the chest tables without depending on the
            // real texts.
            loc->localizedText["CHEST_NAME_LAND_01"] = "Oak Chest";
            loc->isReady = true;
            GameObject* bg = w.CreateObject("Background");
            background = bg->AddComponent<SpriteRenderer>();
            background->sprite = "field/background";
            chestData = w.CreateObject("ChestData")->AddComponent<ChestData>();
            gm = w.CreateObject("Game Manager")->AddComponent<GameManager>();
            // Only the map and the chest tables are wired here. There is no Click object, so
            // payouts of gems and gold are tested in the real main scene further down.
            gm->_map = bg;
            gm->_chestData = chestData;
            network = w.CreateObject("VideoAd")->AddComponent<ReadyNetwork>();
            // Without the button, ad and its widgets keep their null defaults, so such a test must
            // not touch them.
            if (withButton) {
                GameObject* b = w.CreateObject("Button_VideoAd");
                adImage = b->AddComponent<Image>();
                adButton = b->AddComponent<Button>();
                ad = b->AddComponent<VideoAdButton>();
                coolTimeText = w.CreateObject("Text_CoolTime", b)->AddComponent<TextLabel>();
                gemText = w.CreateObject("Text_GemCount", b)->AddComponent<TextLabel>();
                ad->_text_CoolTime = coolTimeText;
                ad->_text_GemCount = gemText;
            }
        });
        host->Load("gm");
        host->Step();
    }
    // Compares the whole text, colour tags and trailing number included. A ChangeMap line for map
    // 6 therefore does not count as one for map 17.
    bool Logged(const std::string& line) const {
        for (const LogCapture::Line& l : log.lines)
            if (l.text == line) return true;
        return false;
    }
    // Goes from record name to clip file through the sound manager, so the tables can name records
    // instead of files. It needs a living sound manager and returns a reference into its record.
    const std::string& MusicFileOf(const char* record) { return sound->Record(record)->clip.file; }
};

// --- creation and start ----------------------------------------------------------------------

TEST_F(GameManagerScene, CreationCountsAGameStartAndKeepsTheScreenAwake) {
    // The count is raised while the scene is being made, so the old value has to be stored first:
    // 4 becomes 5.
    host->store().SetInt("TotalGamePlay", 4);
    Build();
    EXPECT_EQ(GameRecord::Instance().TotalGamePlay(), 5);
    EXPECT_TRUE(host->world().application().screenNeverSleeps);
    EXPECT_EQ(Log::IsEnabled(), Log::IsDebugBuild()) << "the log is on in debug builds only";
}

// Each row stores a map choice, starts a fresh game and checks what start made of it. Map 6, for
// instance, must give the picture "map/map_6" and the record bgm07 at half volume.
TEST_F(GameManagerScene, StartStampsTheTimeLoadsChestNamesAndRestoresTheMapWithItsMusic) {
    struct Case {
        int storedMap;
        const char* sprite;
        const char* music;
        float volume;
    };
    const Case cases[] = {
        // Map 0 is the scene's own background and is not loaded.
        {0, "field/background", "bgm01", 1.0f},
        {6, "map/map_6", "bgm07", 0.5f},
        {17, "map/map_17", "bgm12", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedMap);
        // A new store for each row keeps the saves of one row from reaching the next. The check
        // for zero seconds away depends on it, because it holds for a game that was never saved.
        NewHost();
        host->store().SetInt("Selected_MapId", c.storedMap);
        Build();
        EXPECT_EQ(gm->_mapID, c.storedMap);
        EXPECT_EQ(background->sprite, c.sprite);
        EXPECT_EQ(host->audio().musicFile, MusicFileOf(c.music));
        EXPECT_FLOAT_EQ(host->audio().musicVolume, c.volume);
        EXPECT_TRUE(host->audio().musicLoop);
        EXPECT_EQ(host->store().GetString("GameStartTime"), "2026-03-14T15:09:26");
        EXPECT_EQ(chestData->_chestName_Land[0], "Oak Chest");
        EXPECT_TRUE(Logged("<color=blue>[GameManager] LoadData()</color>"));
        // The two sides are compared as booleans, so this also proves the absence of the line:
        // with stored map 0 the change must not be logged, with 6 or 17 it must.
        EXPECT_EQ(Logged("<color=blue>ChangeMap() mapID = </color>" + std::to_string(c.storedMap)),
                  c.storedMap != 0);
        // Never saved before: no time away, nothing paid.
        EXPECT_TRUE(Logged("<color=red>LogIn_Reward() Seconds = </color>0"));
    }
}

// One call has to update three things together: the id in memory, the sprite on the background and
// the stored choice. The second change starts from a map that is already loaded, which shows that
// the picture is replaced again.
TEST_F(GameManagerScene, ChangeMapShowsTheMapsPictureAndKeepsTheChoice) {
    Build();
    gm->ChangeMap(3);
    EXPECT_EQ(gm->_mapID, 3);
    EXPECT_EQ(background->sprite, "map/map_3");
    EXPECT_EQ(host->store().GetInt("Selected_MapId"), 3);
    EXPECT_TRUE(Logged("<color=blue>ChangeMap() mapID = </color>3"));
    gm->ChangeMap(12);
    EXPECT_EQ(background->sprite, "map/map_12");
    EXPECT_EQ(host->store().GetInt("Selected_MapId"), 12);
}

// Several maps share a record, such as 4 and 13 with bgm05. Ids outside the list, here -1, 21 and
// 1000, fall back to bgm01 at full volume, so an odd stored id still gives music.
TEST_F(GameManagerScene, EachMapPlaysItsOwnMusicAtItsVolume) {
    struct Row {
        int map;
        const char* music;
        float volume;
    };
    const Row rows[] = {
        {0, "bgm01", 1.0f},  {1, "bgm02", 1.0f},  {2, "bgm03", 1.0f},  {3, "bgm04", 1.0f},
        {4, "bgm05", 1.0f},  {13, "bgm05", 1.0f}, {5, "bgm06", 1.0f},  {12, "bgm06", 1.0f},
        {6, "bgm07", 0.5f},  {7, "bgm08", 1.0f},  {14, "bgm08", 1.0f}, {8, "bgm09", 1.0f},
        {9, "bgm09", 1.0f},  {10, "bgm10", 1.0f}, {11, "bgm11", 1.0f}, {15, "bgm11", 1.0f},
        {16, "bgm13", 1.0f}, {17, "bgm12", 1.0f}, {18, "bgm14", 0.5f}, {19, "bgm15", 0.6f},
        {20, "bgm16", 0.5f}, {21, "bgm01", 1.0f}, {-1, "bgm01", 1.0f}, {1000, "bgm01", 1.0f},
    };
    Build();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.map);
        // Something else plays first, so each row proves its own call.
        host->audio().musicFile.clear();
        // No row expects a volume of -1, so a call that left the volume alone would fail the
        // check.
        host->audio().musicVolume = -1;
        // The id is set directly instead of through ChangeMap, so that the result comes from
        // ChangeBGM alone.
        gm->_mapID = r.map;
        gm->ChangeBGM();
        // An empty file name would equal the cleared musicFile and let the row pass with nothing
        // played, so it is ruled out first.
        ASSERT_FALSE(MusicFileOf(r.music).empty());
        EXPECT_EQ(host->audio().musicFile, MusicFileOf(r.music));
        EXPECT_FLOAT_EQ(host->audio().musicVolume, r.volume);
        EXPECT_TRUE(host->audio().musicLoop);
    }
}

TEST_F(GameManagerScene, ChangeBGMWithoutASoundManagerDoesNothing) {
    Build();
    // The object is destroyed and a step is run before the global Instance is looked at. The
    // assertion after it makes sure that ChangeBGM really meets a null manager.
    host->world().Destroy(&sound->gameObject());
    host->Step();
    ASSERT_EQ(SoundManager::Instance, nullptr);
    host->audio().musicFile = "before";
    gm->_mapID = 3;
    gm->ChangeBGM();
    EXPECT_EQ(host->audio().musicFile, "before");
}

// --- advert rewards ----------------------------------------------------------------------------

TEST_F(GameManagerScene, TheFreeGemVideoPaysMoreWithRebirthsUpToOneHundredAndThirty) {
    Build();
    // The reward is 50 gems plus 10 for each rebirth, capped at 130. Seven rebirths give 50 + 70 =
    // 120, eight reach the cap exactly, and nine would give 140 but stay at 130.
    const std::pair<int, int> rows[] = {{0, 50}, {1, 60}, {5, 100}, {7, 120}, {8, 130}, {9, 130}, {60, 130}};
    for (auto [rebirths, gems] : rows) {
        host->store().SetInt("TotalRebirthCount", rebirths);
        EXPECT_EQ(gm->Get_Count_AdRewardGem(), gems) << rebirths << " rebirths";
    }
}

TEST_F(GameManagerScene, TheGuardianVideoAddsAnHourHalfASecondLaterAndCountsTheAdvert) {
    Build();
    std::vector<int> added;
    // This callback receives the seconds to add. Collecting them in a list shows both the amount
    // and how often it was called.
    gm->_addGuardianAdTime = [&](int seconds) { added.push_back(seconds); };
    host->store().SetInt("TotalRewardAdCount", 2);
    gm->Reward_Ad(GameManager::REWARD_GUARDIAN_TIME);
    // The reward is due after 0.5 s. At 0.45 s nothing may have happened yet, and the next 0.1 s
    // carries the time to 0.55 s, just past it.
    host->RunFor(0.45);
    EXPECT_TRUE(added.empty());
    // LastConnectTime serves as the sign of a save: it is still missing here, after start and the
    // request, and appears once the reward is paid.
    EXPECT_FALSE(host->store().HasKey("LastConnectTime"));
    host->RunFor(0.1);
    // Exactly one entry of 3600 seconds is expected, so paying twice would fail as surely as a
    // wrong amount.
    EXPECT_EQ(added, std::vector<int>{3600});
    EXPECT_EQ(host->store().GetInt("TotalRewardAdCount"), 3);
    EXPECT_TRUE(host->store().HasKey("LastConnectTime")) << "the record was saved";
    EXPECT_FALSE(gm->IsAdCoolTime());
}

TEST_F(GameManagerScene, RewardTypesSaveTheRecordAndOnlyTheFreeGemVideoStartsTheCoolDown) {
    struct Case {
        int type;
        bool saves;
        bool coolDown;
    };
    // Types 4 and -1 stand for values the manager has no reward for: they neither save nor start a
    // pause. The guardian video is left to the test above, since its save comes late.
    const Case cases[] = {
        {0, true, true}, {2, true, false}, {3, true, false}, {4, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NewHost();
        Build();
        gm->Reward_Ad(c.type);
        // Checked before any time passes, so these types must save within the call itself.
        EXPECT_EQ(host->store().HasKey("LastConnectTime"), c.saves);
        EXPECT_EQ(gm->IsAdCoolTime(), c.coolDown);
        EXPECT_EQ(adButton->interactable, !c.coolDown);
        // One second is well past the half-second delay of the guardian reward, so a wrongly
        // scheduled one would have shown up in the count by now.
        host->RunFor(1.0);
        EXPECT_EQ(host->store().GetInt("TotalRewardAdCount"), 0) << "no guardian time was paid";
    }
}

TEST_F(GameManagerScene, TheFreeGemCoolDownCountsSevenSecondsOnTheButton) {
    Build();
    network->ready = true;
    host->RunFor(VideoAdButton::READY_CHECK_SECONDS);
    // The button has to be bright and its label hidden beforehand, or the grey tint and the label
    // seen below would prove nothing about the pause.
    ASSERT_EQ(adImage->color, ad->_activeColor);
    ASSERT_FALSE(coolTimeText->gameObject().activeSelf());

    gm->Reward_Ad(GameManager::REWARD_FREE_GEM);
    EXPECT_TRUE(gm->IsAdCoolTime());
    // The first text is taken before any step, because Reward_Ad must show "7s" at once. Fractions
    // are cut off, so after the first bit of time the label already reads "6s".
    std::vector<std::string> shown{coolTimeText->text};
    double disabledFor = 0;
    // The limit of 10 s ends the loop even if the button never comes back. The duration check
    // below then fails instead of the test hanging.
    while (!adButton->interactable && disabledFor < 10) {
        EXPECT_TRUE(coolTimeText->gameObject().activeSelf());
        // A video being ready does not brighten the button during the pause.
        EXPECT_EQ(adImage->color, ad->_inactiveColor);
        host->Step();
        disabledFor += host->stepSeconds();
        // Leaves before the label is read, so the text of the step that ends the pause is not
        // collected.
        if (adButton->interactable) break;
        // Many steps show the same text, so only changes are kept. This reduces the run to one
        // entry per second and also proves their order.
        if (coolTimeText->text != shown.back()) shown.push_back(coolTimeText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"7s", "6s", "5s", "4s", "3s", "2s", "1s"}));
    // The pause can only end on a step, so the measured time may miss 7 s by about one step. The
    // margin allows one and a half.
    EXPECT_NEAR(disabledFor, 7.0, 1.5 * host->stepSeconds());
    EXPECT_FALSE(gm->IsAdCoolTime());
    EXPECT_FALSE(coolTimeText->gameObject().activeSelf());
    EXPECT_EQ(adImage->color, ad->_activeColor);
}

// --- the video advert button ---------------------------------------------------------------

TEST_F(GameManagerScene, TheAdButtonGreysWhenNoVideoIsReadyButStillResponds) {
    Build();
    // The network has nothing loaded: no video is ready.
    EXPECT_EQ(adImage->color, ad->_inactiveColor);
    // The tint and the response are separate: a missing video only greys the button, while the
    // cool-down also makes it stop responding.
    EXPECT_TRUE(adButton->interactable);
    network->ready = true;
    host->RunFor(0.2);
    EXPECT_EQ(adImage->color, ad->_activeColor);
    network->ready = false;
    // Half an interval after the network changed, the old tint must still be there. The second 0.1
    // s completes the interval and brings the grey.
    host->RunFor(0.1);
    EXPECT_EQ(adImage->color, ad->_activeColor) << "the check runs every 0.2 s";
    host->RunFor(0.1);
    EXPECT_EQ(adImage->color, ad->_inactiveColor);
    EXPECT_TRUE(adButton->interactable);
}

TEST_F(GameManagerScene, TheAdButtonShowsTheGemRewardAndRefreshesItEveryThreeSeconds) {
    host->store().SetInt("TotalRebirthCount", 1);
    Build();
    // The button and the manager must know each other: the button asks for the gem count, and the
    // manager drives the button's cool-down.
    EXPECT_EQ(ad->_gameManager, gm);
    EXPECT_EQ(gm->_videoAdButton, ad);
    EXPECT_EQ(gemText->text, "+60");
    host->store().SetInt("TotalRebirthCount", 3);
    // The new count is stored just after start, so at 2.9 s the label is still old. At 3.05 s the
    // refresh has run and shows 50 + 3 * 10 = 80.
    host->RunFor(2.9);
    EXPECT_EQ(gemText->text, "+60");
    host->RunFor(0.15);
    EXPECT_EQ(gemText->text, "+80");
}

TEST_F(GameManagerScene, SetEnabledSwitchesTintResponseAndTheCoolDownLabel) {
    Build();
    ad->SetEnabled(false);
    EXPECT_EQ(adImage->color, ad->_inactiveColor);
    EXPECT_FALSE(adButton->interactable);
    EXPECT_TRUE(coolTimeText->gameObject().activeSelf());
    ad->SetEnabled(true);
    // The network is not ready here, yet the tint turns active at once: SetEnabled sets it
    // directly, and no step runs in between that could check for a video.
    EXPECT_EQ(adImage->color, ad->_activeColor);
    EXPECT_TRUE(adButton->interactable);
    EXPECT_FALSE(coolTimeText->gameObject().activeSelf());

    // The seconds are cut to a whole number and not rounded: 6.9 gives "6s", and 0.5 gives "0s".
    const std::pair<float, const char*> texts[] = {{7.0f, "7s"}, {6.9f, "6s"}, {1.0f, "1s"}, {0.5f, "0s"}};
    for (auto [seconds, text] : texts) {
        ad->Set_CoolTime_Text(seconds);
        EXPECT_EQ(coolTimeText->text, text) << seconds;
    }
}

TEST_F(GameManagerScene, TheAdButtonKeepsRefreshingAfterBeingHiddenAndShownAgain) {
    Build();
    ad->gameObject().SetActive(false);
    host->RunFor(1);
    host->store().SetInt("TotalRebirthCount", 2);
    ad->gameObject().SetActive(true);
    // No step has run since the button was shown again, so the label must be refreshed by the
    // activation itself: 50 + 2 * 10 = 70.
    EXPECT_EQ(gemText->text, "+70");
    network->ready = true;
    // Slightly more than one check interval. The tint can only change if the repeating check was
    // started again after the button had been hidden.
    host->RunFor(0.25);
    EXPECT_EQ(adImage->color, ad->_activeColor);
}

TEST_F(GameManagerScene, WithoutTheAdButtonTheCoolDownStillRuns) {
    Build(/*withButton=*/false);
    EXPECT_EQ(gm->_videoAdButton, nullptr);
    gm->Reward_Ad(GameManager::REWARD_FREE_GEM);
    EXPECT_TRUE(gm->IsAdCoolTime());
    // The manager has to end the pause by its own timing, as there is no button to count it down.
    // The extra 0.1 s covers the last step.
    host->RunFor(7.1);
    EXPECT_FALSE(gm->IsAdCoolTime());
}

// --- through the real main scene ---------------------------------------------------------------

struct MainSceneGameManager : ::testing::Test {
    HeadlessHost host;
    GameManager* gm = nullptr;
    Click* click = nullptr;

    // Stores the given values before the scene opens, so that start already sees them. It returns
    // void because the ASSERT macros need that.
    void Start(const std::vector<std::pair<const char*, int>>& ints = {}) {
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        ASSERT_TRUE(OpenMainScene(host));
        gm = host.Get<GameManager>("Game Manager");
        click = host.Get<Click>("Click");
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(click, nullptr);
    }
};

TEST_F(MainSceneGameManager, TheSceneHandsTheManagerItsPartners) {
    Start();
    EXPECT_EQ(gm->_click, click);
    EXPECT_NE(gm->_autoGold, nullptr);
    EXPECT_NE(gm->_uiManager, nullptr);
    EXPECT_NE(gm->_chestData, nullptr);
    ASSERT_NE(gm->_map, nullptr);
    EXPECT_EQ(gm->_map->name(), "Background");
}

TEST_F(MainSceneGameManager, VideoRewardsArePaidThroughTheRewardBox) {
    Start({{"TotalRebirthCount", 2}});
    // Fixed bird counts make the payouts exact. The gem video pays three times its count, 3 * 40 =
    // 120, and the gold video eight times, 8 * 1250 = 10000.
    gm->_birdGemCount = [] { return 40; };
    gm->_birdGoldCount = [] { return BigInteger(1250); };
    // The balances are copied before the first reward, and the later checks add to them. Each
    // payment must arrive within its call, since no step is run between them.
    const int gems = click->_gem;
    const BigInteger gold = click->_bigInt_Gold;

    gm->Reward_Ad(GameManager::REWARD_FREE_GEM);
    EXPECT_EQ(click->_gem, gems + 70);
    EXPECT_EQ(GameRecord::Instance().TotalRewardAdCount(), 1);
    gm->Reward_Ad(GameManager::REWARD_BIRD_GEM);
    EXPECT_EQ(click->_gem, gems + 70 + 120);
    gm->Reward_Ad(GameManager::REWARD_BIRD_GOLD);
    EXPECT_EQ(click->_bigInt_Gold, gold + BigInteger(10000));
}

TEST_F(MainSceneGameManager, LoadDataAllReadsEverythingBackFromTheStore) {
    Start();
    // These values are written behind the running game's back, so its objects still hold the old
    // ones. Only a full reread of the store can bring them in.
    host.store().SetString("Coin", "12345");
    host.store().SetInt("Gem", 321);
    host.store().SetInt("Selected_MapId", 2);
    host.store().SetInt("FeverTapCount", 57);
    gm->LoadData_All();
    EXPECT_EQ(click->_bigInt_Gold, BigInteger(12345));
    EXPECT_EQ(click->_gem, 321);
    EXPECT_EQ(gm->_mapID, 2);
    // The restored map has to reach the picture as well, not just the id.
    EXPECT_EQ(gm->_map->GetComponent<SpriteRenderer>()->sprite, "map/map_2");
    auto* blitz = host.Get<CoolTimeButtonBlitz>("Button_Blitz");
    ASSERT_NE(blitz, nullptr);
    EXPECT_FALSE(blitz->IsCoolTime());
    // The stored taps must come back as progress on the button, without putting it into its
    // cool-down.
    EXPECT_EQ(blitz->_curTap, 57);
}

}  // namespace
}  // namespace nc
