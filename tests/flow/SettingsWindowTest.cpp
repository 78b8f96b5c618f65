// The settings and language windows as the settings builder fills them: what the settings
// window shows each time it opens, the ticking play time, the pages, the refresh the game
// manager asks for, and the language choice with its restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameRecord.h"
#include "core/PlayTimeManager.h"
#include "flow/ConfigWindow.h"
#include "flow/LanguageWindow.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "scenes/SettingsWindows.h"
#include "services/LocalizationManager.h"
#include "services/SoundManager.h"

namespace nc {
namespace {

// The two window frames, hidden, as the main windows build them, with the managers that live
// across scenes and a UI manager holding the settings toggles.
struct SettingsWindowTest : ::testing::Test {
    HeadlessHost host;
    // Every line logged during a test, in order. It is not cleared within a test, so counts cover
    // everything since the set-up.
    std::vector<std::string> log;
    Log::Sink previousSink;
    // How often the scene named start was loaded, which is how the tests notice a restart.
    int startLoads = 0;

    // Only the log is redirected here. The scene is loaded by Start, so a test can first store the
    // settings that are to be found at load time.
    void SetUp() override {
        previousSink = Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // The sink set above holds a pointer to this fixture, so it must be taken out before the
    // fixture is destroyed or a later log line would use a dead object.
    void TearDown() override { Log::SetSink(previousSink); }

    // The checkmark child is made before the toggle component is added. The refresh test reads the
    // child's active state to see what the player would see.
    static Toggle* MakeToggle(World& w, GameObject* parent, const char* name) {
        GameObject* o = w.CreateObject(name, parent);
        w.CreateObject("Checkmark", o);
        return o->AddComponent<Toggle>();
    }

    // Registers both scenes, loads the settings scene and looks up the two window components.
    // Values that the managers read at load must be stored before this call.
    void Start() {
        World& world = host.world();
        world.application().version = "1.4.2";
        // Stays empty on purpose. It creates no managers, so after a restart the manager instances
        // are null unless the old ones survived.
        world.RegisterScene("start", [this](World&) { ++startLoads; });
        world.RegisterScene("settings", [](World& w) {
            auto* loc = w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
            // Made-up font names, one pair for each script, so a test can tell from a label's font
            // which language was applied.
            loc->_font_English = "latin";
            loc->_font_English_Dynamic = "latin_dynamic";
            loc->_font_Russian = "cyrillic";
            loc->_font_Russian_Dynamic = "cyrillic_dynamic";
            w.CreateObject("PlayTimeManager")->AddComponent<PlayTimeManager>();
            w.CreateObject("SoundManager")->AddComponent<SoundManager>();
            GameObject* canvas = w.CreateObject("Canvas");
            // Each frame gets its empty content object and is hidden before the builder runs, so
            // the builder works on closed windows.
            for (const char* name : {"Window_Config", "Window_Language"}) {
                GameObject* window = w.CreateObject(name, canvas);
                w.CreateObject("Content", window);
                window->SetActive(false);
            }
            auto* ui = w.CreateObject("UI Manager")->AddComponent<UIManager>();
            ui->_configWindow = w.Find("Canvas/Window_Config");
            ui->_languageWindow = w.Find("Canvas/Window_Language");
            GameObject* toggles = w.CreateObject("Toggles", canvas);
            ui->_toggle_Music = MakeToggle(w, toggles, "Toggle_Music");
            ui->_toggle_Sound = MakeToggle(w, toggles, "Toggle_Sound");
            ui->_toggle_CoinFX = MakeToggle(w, toggles, "Toggle_CoinEffect");
            ui->_toggle_GuardianMove = MakeToggle(w, toggles, "Toggle_GuardianMove");
            // By now the frames exist and the UI manager refers to them and to the toggles.
            BuildSettingsContent(w, ui);
            BuildSettingsContent(w, ui);  // a second build adds nothing
        });
        host.Load("settings");
        host.Step();
        config = FindComponent<ConfigWindow>("Window_Config");
        language = FindComponent<LanguageWindow>("Window_Language");
        ASSERT_NE(config, nullptr);
        ASSERT_NE(language, nullptr);
    }

    template <class T>
    T* FindComponent(const char* window) {
        // Goes from the canvas down to the window. The result is null when the window or the
        // component is missing, which Start turns into a failure.
        Transform* t = host.world().Find("Canvas")->transform().Find(window);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // The path is relative to the window's content object, and a missing part gives null.
    GameObject* ConfigPart(const char* path) {
        Transform* t = config->transform().Find(std::string("Content/") + path);
        return t ? &t->gameObject() : nullptr;
    }
    // The index is the position of the language's button in the holder. The labels are also
    // reached while the window is closed, as when a test colours them before opening it.
    TextLabel* LanguageLabel(int i) {
        return language->_item_Holder->children()[static_cast<size_t>(i)]->GetComponentInChildren<TextLabel>(
            true);
    }
    // Activating the object is all it takes: the window refreshes itself when it is shown. A test
    // that wants a fresh refresh has to close the window first.
    void Open(Component* window) { window->gameObject().SetActive(true); }
    void Close(Component* window) { window->gameObject().SetActive(false); }
    // Counts the lines that contain the text, so a line with two matches counts once.
    int LogCount(std::string_view text) {
        int n = 0;
        for (auto& line : log) n += line.find(text) != std::string::npos;
        return n;
    }

    ConfigWindow* config = nullptr;
    LanguageWindow* language = nullptr;
};

TEST_F(SettingsWindowTest, EachOpeningShowsTheVersionAndTheCountsAsTheyStandThen) {
    Start();
    GameRecord& record = GameRecord::Instance();
    record.SetTotalGamePlay(7);
    record.SetTotalTapCount(123456);
    record.SetTotalRebirthCount(2);
    Open(config);
    EXPECT_EQ(config->_text_Version->text, "ver 1.4.2");
    EXPECT_EQ(config->_text_GameCount->text, "7");
    EXPECT_EQ(config->_text_TapCount->text, "123456");
    EXPECT_EQ(config->_text_RebirthCount->text, "2");
    EXPECT_EQ(config->_text_TapCount->fontId, "latin");
    EXPECT_FALSE(host.store().GetString("LastConnectTime").empty()) << "opening saves the record";

    Close(config);
    // Changed while the window is closed, together with the language, so new values on the label
    // can only come from the second opening.
    record.SetTotalTapCount(123999);
    Prefs::SetString("System_Language", "Russian");
    Open(config);
    EXPECT_EQ(config->_text_TapCount->text, "123999");
    EXPECT_EQ(config->_text_TapCount->fontId, "cyrillic");
}

TEST_F(SettingsWindowTest, OnlyTheFourLanguagesWithAChoiceShowTheLanguageButton) {
    Start();
    // The last row stands for a player with no language stored.
    const struct {
        const char* language;
        bool button;
    } cases[] = {
        {"English", true}, {"Russian", true},   {"ChineseSimplified", true}, {"ChineseTraditional", true},
        {"Korean", false}, {"Japanese", false}, {"Arabic", false},           {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Stored before the window opens, because the button is shown or hidden on opening.
        // Closing at the end of the round makes the next opening a real one.
        Prefs::SetString("System_Language", c.language);
        Open(config);
        EXPECT_EQ(config->_button_Language->activeSelf(), c.button);
        EXPECT_FALSE(config->_button_NaverCafe->activeSelf()) << "the community page stays hidden";
        Close(config);
    }
}

TEST_F(SettingsWindowTest, ThePlayTimeTicksAboutOnceASecondOnlyWhileOpen) {
    // Stored before the load, so the play time starts at one hour.
    host.store().SetFloat("PlayTime", 3600.0f);
    Start();
    Open(config);
    EXPECT_EQ(config->_text_PlayTime->text, "1:00:00");
    // Collects each different text once, beginning with the one shown on opening, so its size
    // counts the changes plus one.
    std::vector<std::string> shown{config->_text_PlayTime->text};
    // Five seconds at 60 frames each.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        host.Step();
        if (config->_text_PlayTime->text != shown.back()) shown.push_back(config->_text_PlayTime->text);
    }
    EXPECT_GE(shown.size(), 5u);
    EXPECT_LE(shown.size(), 6u);
    EXPECT_EQ(shown.back(), "1:00:04") << "each refresh comes one frame after a whole second";
    // Five calls fit one on opening and four more near frames 61, 122, 183 and 244. The next would
    // fall near frame 305, after the 300 run here, which is why the last text ends in 04 and not
    // 05.
    const int ticks = LogCount("[ConfigWindow] Update_PlayTime()");
    EXPECT_EQ(ticks, 5);
    Close(config);
    // Three more seconds would add about three calls if the routine were still running.
    host.RunFor(3.0);
    EXPECT_EQ(LogCount("[ConfigWindow] Update_PlayTime()"), ticks) << "hidden, the routine stopped";
}

TEST_F(SettingsWindowTest, ThePagesOpenTheirAddressAndAnEmptyOneOnlyLogs) {
    Start();
    Open(config);
    Application& app = host.world().application();
    EXPECT_FALSE(ConfigPart("Button_Rate")->activeSelf()) << "without a store page the button is not offered";
    // Called directly, since the button is hidden. Even then no page may open, and the log must
    // show both the call and the missing address.
    config->OnButton_Rate();
    EXPECT_TRUE(app.lastOpenedUrl.empty());
    EXPECT_EQ(LogCount("<color=red>[ConfigWindow] OnButton_Rate()</color>"), 1);
    EXPECT_EQ(LogCount("no address for the store page"), 1);

    config->_storePageUrl = "https://example.org/ninechests";
    // The button's visibility is decided on opening, so a new address shows only after the window
    // is closed and opened again.
    Close(config);
    Open(config);
    ASSERT_TRUE(ConfigPart("Button_Rate")->activeSelf());
    // Goes through the button itself, which also checks that the builder connected it. The
    // community page below is called directly because its button stays hidden.
    ConfigPart("Button_Rate")->GetComponent<Button>()->Click();
    EXPECT_EQ(app.lastOpenedUrl, "https://example.org/ninechests");
    config->_communityPageUrl = "https://example.org/community";
    config->OnButton_NaverCafe();
    EXPECT_EQ(app.lastOpenedUrl, "https://example.org/community");
}

TEST_F(SettingsWindowTest, TheRankingReportsTheItemScoreAndTheRebirthsWhenTheGameServicesRun) {
    Start();
    GameRecord::Instance().SetTotalRebirthCount(4);
    // The scores in the order they were reported, as pairs of board and value. The callbacks below
    // write here and no real service is involved.
    std::vector<std::pair<std::string, long>> reported;
    int screens = 0;
    config->_leaderboardId_Items = "board_items";
    config->_leaderboardId_Rebirth = "board_rebirth";
    config->_reportScore = [&](const std::string& id, long score) { reported.emplace_back(id, score); };
    config->_showLeaderboardUI = [&] { ++screens; };
    config->OnButton_Rank();
    // Without the manager object nothing is reported, yet the item score is still worked out and
    // logged.
    EXPECT_TRUE(reported.empty()) << "no game services on the field";
    EXPECT_EQ(LogCount("[ConfigWindow] OnButton_Rank() Item_Score = </color>0"), 1);

    // An empty object with this name is enough to make the window treat the game services as
    // running.
    host.world().CreateObject("GooglePlayManager");
    config->OnButton_Rank();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], (std::pair<std::string, long>{"board_items", 0}));
    EXPECT_EQ(reported[1], (std::pair<std::string, long>{"board_rebirth", 4}));
    // One screen for two scores. The counter also covers the first press, so that one opened none.
    EXPECT_EQ(screens, 1);
}

TEST_F(SettingsWindowTest, TheRefreshSetsTheTogglesFromTheStoredSettingsAndReloadsThePlayTime) {
    Start();
    // The two mute settings are the reverse of their toggles: 1 means muted and switches the
    // toggle off, -1 leaves it on. The other two settings map straight, 0 to off and 1 to on.
    host.store().SetInt("MUTE_MUSIC", 1);
    host.store().SetInt("MUTE_SOUND", -1);
    host.store().SetInt("IsCoinEffect", 0);
    host.store().SetInt("IsGuardianMove", 1);
    // Stored after the load, so the manager does not have this value until the refresh makes it
    // read again.
    host.store().SetFloat("PlayTime", 125.0f);
    int rebirthRefreshes = 0;
    config->_updateRebirthButton = [&] { ++rebirthRefreshes; };
    // Lets some play time pass, so that the zero expected below shows a reset and not a counter
    // that never moved.
    host.RunFor(2.0);
    // The window has not been opened in this test, so the refresh must work on a hidden window
    // too.
    config->Update_UI();
    auto* ui = host.Get<UIManager>("UI Manager");
    const struct {
        Toggle* toggle;
        bool on;
    } cases[] = {{ui->_toggle_Music, false},
                 {ui->_toggle_Sound, true},
                 {ui->_toggle_CoinFX, false},
                 {ui->_toggle_GuardianMove, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggle->gameObject().name());
        EXPECT_EQ(c.toggle->isOn(), c.on);
        EXPECT_EQ(c.toggle->transform().Find("Checkmark")->gameObject().activeSelf(), c.on);
    }
    // Setting a toggle from code must not write back to the store through its change handling.
    EXPECT_EQ(host.store().GetInt("IsCoinEffect"), 0) << "the stored settings stay";
    EXPECT_EQ(rebirthRefreshes, 1);
    // Exactly the stored value: the two seconds played before the refresh are dropped, not added
    // to make 127.
    EXPECT_FLOAT_EQ(PlayTimeManager::Instance->playTime(), 125.0f);
    EXPECT_FLOAT_EQ(PlayTimeManager::Instance->passedTime(), 0.0f);
    EXPECT_EQ(config->_text_Version->text, "ver 1.4.2");
}

// --- the language window -------------------------------------------------------------------

TEST_F(SettingsWindowTest, TheWindowOpensWithTheCurrentLanguageGreenAndAChoiceMovesTheGreen) {
    Prefs::SetString("System_Language", "English");
    Start();
    Open(language);
    EXPECT_EQ(language->_select_Index, 0);
    EXPECT_EQ(LogCount("index = 0"), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LanguageLabel(i)->color, i == 0 ? Color(0, 1, 0, 1) : Color::White());
    // The fourth button, which is Russian in the table of choices further down. The click goes
    // through the button, so its connection to the window is checked too.
    language->_item_Holder->children()[3]->GetComponent<Button>()->Click();
    EXPECT_EQ(language->_select_Index, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LanguageLabel(i)->color, i == 3 ? Color(0, 1, 0, 1) : Color::White());
    EXPECT_EQ(Prefs::GetString("System_Language"), "English") << "nothing stored before OK";
}

TEST_F(SettingsWindowTest, ALanguageWithoutItsOwnEntryHighlightsNothing) {
    Prefs::SetString("System_Language", "Arabic");
    Start();
    // Neither white nor green, so repainting a label in either colour would be noticed.
    const Color marked{0.2f, 0.4f, 0.6f, 1};
    for (int i = 0; i < 4; ++i) LanguageLabel(i)->color = marked;
    Open(language);
    // -1 means that no entry is selected.
    EXPECT_EQ(language->_select_Index, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LanguageLabel(i)->color, marked) << "left as they were";
}

// One way of leaving the language window with OK: the language stored before, the entry pressed,
// the language stored after, and whether the game restarts.
struct OkCase {
    const char* stored;
    int choice;  // -1: no button pressed
    const char* storedAfter;
    bool restarts;
};

// Takes the whole fixture along, so the parameterised test has the same Start, Open and store
// helpers.
struct LanguageOkTest : SettingsWindowTest, ::testing::WithParamInterface<OkCase> {};

TEST_P(LanguageOkTest, OkStoresANewChoiceAndRestartsOtherwiseItOnlyHides) {
    const OkCase& c = GetParam();
    Prefs::SetString("System_Language", c.stored);
    host.store().SetFloat("PlayTime", 50.0f);
    Start();
    Open(language);
    // The handler is called directly here, as the buttons themselves are covered by the earlier
    // test. Only OK is pressed by touch.
    if (c.choice >= 0) language->OnButton_SelectLanguage(c.choice);
    host.RunFor(1.0);  // a second of play that the restart must not lose
    // A handle and not a pointer, because the restart destroys the window. The handle can still be
    // asked afterwards whether its object exists.
    ObjectHandle window = language->gameObject().handle();
    // OK is tapped, so the restart happens at the end of that frame.
    const Vector3 ok = language->transform().Find("Content/Button_OK")->position();
    // Press and release each get a frame. The release completes the tap, so the restart is
    // expected by the end of the second frame.
    host.TouchDown(ok);
    host.Step();
    host.TouchUp(ok);
    host.Step();
    EXPECT_EQ(Prefs::GetString("System_Language"), c.storedAfter);
    EXPECT_EQ(startLoads, c.restarts ? 1 : 0);
    // The managers normally live on across scenes, so a restart has to remove them itself. Without
    // a restart both must still be there.
    EXPECT_EQ(LocalizationManager::instance == nullptr, c.restarts);
    EXPECT_EQ(PlayTimeManager::Instance == nullptr, c.restarts);
    // After a restart the window component is gone with its scene, so this branch touches only the
    // handle and the store.
    if (c.restarts) {
        EXPECT_FALSE(window) << "the main scene is gone";
        // 50 stored plus the second played. The frames of the tap may add a little more, so the
        // check is for at least 51.
        EXPECT_GE(host.store().GetFloat("PlayTime"), 51.0f) << "the play time was saved first";
    } else {
        ASSERT_TRUE(window);
        EXPECT_FALSE(language->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(host.store().GetFloat("PlayTime"), 50.0f) << "nothing saved";
    }
}

// The entries are English, ChineseSimplified, ChineseTraditional and Russian, from 0 to 3.
// Pressing the language already in use counts as no change, as English with 0 shows. Arabic has no
// entry: OK alone keeps it, while 0 stores English and restarts.
INSTANTIATE_TEST_SUITE_P(
    Choices, LanguageOkTest,
    ::testing::Values(OkCase{"English", -1, "English", false}, OkCase{"English", 0, "English", false},
                      OkCase{"English", 3, "Russian", true}, OkCase{"Russian", 1, "ChineseSimplified", true},
                      OkCase{"ChineseSimplified", 2, "ChineseTraditional", true},
                      OkCase{"Arabic", -1, "Arabic", false}, OkCase{"Arabic", 0, "English", true}),
    [](const ::testing::TestParamInfo<OkCase>& info) {
        // Test names may hold only letters, digits and underscores, so the minus of -1 cannot
        // appear. That case becomes Arabic_NoChoice, for example, and a real choice becomes
        // English_Choice3.
        const int choice = info.param.choice;
        return std::string(info.param.stored) + "_" +
               (choice < 0 ? std::string("NoChoice") : "Choice" + std::to_string(choice));
    });

}  // namespace
}  // namespace nc
