// The UI manager's windows as the main screen builds them: how they slide and fade in and out,
// the boxes that hide a moment after their close, which windows count as open, the reward and
// log-in boxes, and the settings toggles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "economy/Click.h"
#include "flow/EscapeGame.h"
#include "flow/UIManager.h"
#include "platform/GameClock.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "scenes/MainWindows.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/Pool.h"
#include "services/SoundManager.h"

namespace nc {
namespace {

// Converts to whole microseconds first and rounds the division up, so the result is the first
// frame at or past the target. With a 20,000 µs step and a 50,000 µs target, (50,000 + 19,999) /
// 20,000 gives 3 frames, not 2. The step must be at least one microsecond, or the division is by
// zero.
int FramesToReach(double seconds, float stepSeconds) {
    const int64_t step = SecondsToMicros(stepSeconds);
    const int64_t target = SecondsToMicros(seconds);
    return static_cast<int>((target + step - 1) / step);
}

// Shared setup for the window tests. The raw pointers stay null until Start has loaded the scene,
// and they point at components the host's world holds, so they must not be deleted or used before
// Start.
struct UIWindowsTest : ::testing::Test {
    HeadlessHost host;
    UIManager* ui = nullptr;
    EscapeGame* escape = nullptr;
    Click* click = nullptr;
    SoundManager* sound = nullptr;
    LocalizationManager* loc = nullptr;
    std::vector<std::string> log;
    Log::Sink previousSink;

    // The sink captures this and copies the line, because a string_view need not outlive the call.
    // The sink it replaces is kept so that TearDown can put it back.
    void SetUp() override {
        previousSink = Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // Must run before the fixture is destroyed, otherwise later log lines would be appended to a
    // dead vector.
    void TearDown() override { Log::SetSink(previousSink); }

    // Stored values to start from, then a main screen of the managers, the wallet and the windows.
    void Start(const std::vector<std::pair<const char*, int>>& ints = {}, const char* language = "English") {
        // The store is filled before the scene loads, so components that read their settings while
        // starting up find these values instead of defaults.
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        host.store().SetString("System_Language", language);
        World& world = host.world();
        // The callback is the scene's builder and runs during LoadScene below; the pointers it
        // assigns are used straight after that call.
        world.RegisterScene("windows", [this](World& w) {
            loc = w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
            loc->localizedText["UI_TITLE_SETTINGS"] = "Settings";
            // The plain and dynamic fonts get different ids so that a test can tell from a label's
            // fontId which of the two was chosen.
            loc->_font_English = "latin";
            loc->_font_English_Dynamic = "latin_dynamic";
            sound = w.CreateObject("SoundManager")->AddComponent<SoundManager>();

            hubObject = w.CreateObject("ObjectPoolHub");
            auto* hub = hubObject->AddComponent<ObjectPoolHub>();
            PoolInfo info;
            info.poolName = "Explode_Effect_01";
            info.templateObject = w.CreateTemplate("Explode_Effect_01");
            info.poolSize = 2;
            // The pool's objects are parented here, and the reward test finds the live burst by
            // looking through this object's children by name.
            info.parentObject = w.CreateObject("Pool_World");
            hub->poolInfo.push_back(info);

            // No EscapeGame is added in this builder; the lookup by this name after the load
            // asserts that one has been put on the object by then.
            w.CreateObject("Game Manager");
            GameObject* canvas = w.CreateObject("Canvas");
            ui = w.CreateObject("UI Manager")->AddComponent<UIManager>();
            BuildMainWindows(w, canvas, ui);
            BuildCheatWindowFrame(w, canvas, ui);  // as developer mode builds it
            click = w.CreateObject("Click")->AddComponent<Click>();
            // The wallet is created after the windows and linked by hand; the reward tests read
            // the gems and gold paid out through this same object.
            ui->_click = click;
        });
        world.LoadScene("windows");
        // ASSERT macros return from the function they stand in, which is why Start returns void.
        ASSERT_TRUE(sound->LoadRecordsFromAssets());
        escape = host.Get<EscapeGame>("Game Manager");
        ASSERT_NE(escape, nullptr);
        // One frame passes before the test body begins, so the frame counts in the tests start
        // after the scene's first update.
        host.Step(1);
    }

    float X(GameObject* o) const { return o->transform().localPosition().x; }
    bool Shown(GameObject* o) const { return o->activeSelf(); }
    // Matches by clip file among the plays the recorder still keeps, so two sounds sharing a file
    // would be counted together. Tests take a count first and compare the difference, since
    // earlier steps may already have played the sound.
    size_t Plays(const Sound& s) {
        size_t n = 0;
        for (const auto& p : host.audio().RecentPlays(RecordingAudio::kKept))
            n += p.fileName() == s.clip.file;
        return n;
    }
    // Compares whole lines, not parts of them, so a changed word, tag or space in a logged message
    // makes the count drop to zero.
    int Count(std::string_view line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }
    // Saves are observed through the log line that the record writes. The text here must stay
    // identical to that message or the save checks fail.
    int Saves() const { return Count("<color=red>[GameRecord] Save()</color>"); }
    int Frames(double seconds) const { return FramesToReach(seconds, host.stepSeconds()); }
    GameObject* hubObject = nullptr;
};

// --- slides --------------------------------------------------------------------------------

struct Slide {
    const char* name;
    // Opening and closing go through the same button handlers a player would trigger, so sounds,
    // tweens and saving are part of what is tested.
    std::function<void(UIManager&)> open, close;
    // A pointer to member lets the table exist before there is any manager; each test resolves it
    // with ui->* after Start.
    GameObject* UIManager::*window;
    CanvasGroup* UIManager::*back;  // null: no back panel
    float offX;                     // where it comes from and goes back to
};

// A negative offX puts the window on the left while closed, a positive one on the right. A window
// added here is covered by the slide test below, which expects it to start hidden and to play one
// click sound on each of opening and closing.
const Slide kSlides[] = {
    {"upgrade", [](UIManager& u) { u.OnButton_Upgrade(); }, [](UIManager& u) { u.OnButton_Upgrade_Close(); },
     &UIManager::_upgradeWindow, nullptr, -10},
    {"map", [](UIManager& u) { u.OnButton_Map(); }, [](UIManager& u) { u.OnButton_Map_Close(); },
     &UIManager::_mapWindow, nullptr, 10},
    {"mission", [](UIManager& u) { u.OnButton_Mission(); }, [](UIManager& u) { u.OnButton_Mission_Close(); },
     &UIManager::_missionWindow, &UIManager::_missionWindow_Back, -10},
    {"guardian", [](UIManager& u) { u.OnButton_Guardian(); },
     [](UIManager& u) { u.OnButton_Guardian_Close(); }, &UIManager::_guardianWindow,
     &UIManager::_guardianWindow_Back, -10},
    {"shop", [](UIManager& u) { u.OnButton_Shop(); }, [](UIManager& u) { u.OnButton_Shop_Close(); },
     &UIManager::_shopWindow, &UIManager::_shopWindow_Back, 10},
    {"collection", [](UIManager& u) { u.OnButton_CollectionBox(); },
     [](UIManager& u) { u.OnButton_CollectionBox_Close(); }, &UIManager::_collectionWindow_Frame,
     &UIManager::_collectionWindow_Back, 10},
};

// Runs the whole table on one manager, checking each slide at its start, halfway and on its last
// frame. Each case has to end with its window hidden, because upgrade and map react to each other.
TEST_F(UIWindowsTest, WindowsSlideInWithOutQuintAndOutWithTheDefaultEaseInAThirdOfASecond) {
    Start();
    const int frames = Frames(UIManager::kSlideSeconds);
    const int midway = frames / 2;
    // The fraction of the slide done after midway frames. If frames is 20 and each step is 1/60 s
    // of a 1/3 s slide, midway is 10 and midT is 0.5.
    const float midT = static_cast<float>(midway) * host.stepSeconds() / UIManager::kSlideSeconds;
    for (const Slide& s : kSlides) {
        SCOPED_TRACE(s.name);
        GameObject* window = ui->*s.window;
        CanvasGroup* back = s.back ? ui->*s.back : nullptr;
        ASSERT_FALSE(Shown(window));
        if (back) {
            ASSERT_FALSE(back->gameObject().activeSelf());
        }

        const size_t clicks = Plays(sound->hitButton_02);
        s.open(*ui);
        EXPECT_TRUE(Shown(window));
        // Checked before any frame runs: opening must place the window at its outer position at
        // once, or it would flash in its old place.
        EXPECT_EQ(X(window), s.offX);
        EXPECT_EQ(Plays(sound->hitButton_02), clicks + 1);
        host.Step(midway);
        // The distance left shrinks with the ease. At midT 0.5 OutQuint gives 0.96875, so a window
        // coming from -10 stands at about -0.31.
        EXPECT_NEAR(X(window), s.offX * (1 - EaseValue(Ease::OutQuint, midT)), 1e-3);
        if (back) {
            // The back panel fades with the default ease while its window moves with OutQuint, so
            // the two are not at the same fraction halfway.
            EXPECT_NEAR(back->alpha, EaseValue(Ease::Default, midT), 1e-3);
        }
        host.Step(frames - midway);
        // An exact comparison on purpose: the last frame must land on the target itself, not
        // merely close to it.
        EXPECT_EQ(X(window), 0.0f);
        if (back) {
            EXPECT_TRUE(back->gameObject().activeSelf());
            EXPECT_EQ(back->alpha, 1.0f);
        }

        const int saves = Saves();
        s.close(*ui);
        EXPECT_EQ(Plays(sound->hitButton_02), clicks + 2);
        host.Step(midway);
        // Closing runs from 0 out to offX, so here the position is offX times the eased fraction
        // instead of what remains of it.
        EXPECT_NEAR(X(window), s.offX * EaseValue(Ease::Default, midT), 1e-3);
        EXPECT_TRUE(Shown(window)) << "still shown while it slides out";
        // Stops one frame short of the end, where the window must still be shown and nothing saved
        // yet. The single step that follows must move it to offX, hide it and save, all in the
        // same frame.
        host.Step(frames - midway - 1);
        EXPECT_TRUE(Shown(window));
        EXPECT_EQ(Saves(), saves);
        host.Step(1);
        EXPECT_EQ(X(window), s.offX);
        EXPECT_FALSE(Shown(window));
        EXPECT_EQ(Saves(), saves + 1) << "the record is saved when the slide ends";
        if (back) {
            EXPECT_EQ(back->alpha, 0.0f);
            EXPECT_FALSE(back->gameObject().activeSelf());
        }
    }
}

// Closing hides the window when its slide ends. Opening again halfway must cancel that ending, for
// the back panel as well as the window, or the old close would hide what the player just reopened.
TEST_F(UIWindowsTest, ReopeningAWindowWhileItSlidesOutKeepsItOpen) {
    Start();
    const int frames = Frames(UIManager::kSlideSeconds);
    ui->OnButton_Mission();
    host.Step(frames);
    ui->OnButton_Mission_Close();
    host.Step(frames / 2);
    ui->OnButton_Mission();
    // Twice the slide length runs past both the end of the abandoned close and the end of the new
    // opening, so a late hide would show up here.
    host.Step(frames * 2);
    EXPECT_TRUE(Shown(ui->_missionWindow));
    EXPECT_EQ(X(ui->_missionWindow), 0.0f);
    EXPECT_TRUE(ui->_missionWindow_Back->gameObject().activeSelf());
    EXPECT_EQ(ui->_missionWindow_Back->alpha, 1.0f);
}

TEST_F(UIWindowsTest, TheUpgradeAndMapWindowsReplaceEachOtherWithOneSoundAndTintTheirButton) {
    Start();
    const int frames = Frames(UIManager::kSlideSeconds);
    Image* upgrade = ui->_button_Upgrade->gameObject().GetComponent<Image>();
    Image* map = ui->_button_Map->gameObject().GetComponent<Image>();
    // The idle colours are read from the upgrade button before anything opens. They are later
    // compared with the map button too, so both buttons must share the same idle look.
    const Color plate = upgrade->color;
    const Color caption = ui->_text_Button_Upgrade->color;
    // If the idle and selected colours were equal, the tint checks below would pass without any
    // tinting.
    ASSERT_FALSE(plate == ui->_color_Button_Green);
    ASSERT_FALSE(caption == ui->_color_ButtonText_Selected);

    ui->OnButton_Map();
    host.Step(frames);
    EXPECT_EQ(map->color, ui->_color_Button_Green);
    EXPECT_EQ(ui->_text_Button_Map->color, ui->_color_ButtonText_Selected);
    EXPECT_FALSE(Shown(ui->_configButton));
    EXPECT_FALSE(Shown(ui->_collectionButton));

    const size_t clicks = Plays(sound->hitButton_02);
    // Pressing upgrade with the map open does two things in one call: it closes the map and opens
    // the upgrade window. The colours are checked before a frame runs, so they must change with
    // the press and not with the slide.
    ui->OnButton_Upgrade();
    EXPECT_EQ(Plays(sound->hitButton_02), clicks + 1) << "the map's close sound only";
    EXPECT_EQ(map->color, plate);
    EXPECT_EQ(ui->_text_Button_Map->color, caption);
    EXPECT_EQ(upgrade->color, ui->_color_Button_Green);
    EXPECT_EQ(ui->_text_Button_Upgrade->color, ui->_color_ButtonText_Selected);
    EXPECT_FALSE(Shown(ui->_configButton)) << "hidden again by the upgrade window";
    // One slide length is enough for both windows, because the map leaves while the upgrade window
    // comes in.
    host.Step(frames);
    EXPECT_FALSE(Shown(ui->_mapWindow));
    EXPECT_EQ(X(ui->_mapWindow), 10.0f);
    EXPECT_TRUE(Shown(ui->_upgradeWindow));
    EXPECT_EQ(X(ui->_upgradeWindow), 0.0f);

    // A second press closes it.
    ui->OnButton_Upgrade();
    EXPECT_EQ(Plays(sound->hitButton_02), clicks + 2);
    EXPECT_EQ(upgrade->color, plate);
    // The settings and collection buttons return with the press itself, while the window is still
    // sliding out.
    EXPECT_TRUE(Shown(ui->_configButton));
    EXPECT_TRUE(Shown(ui->_collectionButton));
    host.Step(frames);
    EXPECT_FALSE(Shown(ui->_upgradeWindow));
    EXPECT_EQ(X(ui->_upgradeWindow), -10.0f);
}

// --- boxes that close a moment later -----------------------------------------------------------

struct Box {
    const char* name;
    std::function<void(UIManager&)> open, close;
    GameObject* UIManager::*window;
};

// Most boxes open through their handlers; the magic-key box is simply switched on. Opening the
// reward box really pays one gem and counts a reward, which matters to a test that uses this table
// and also checks the wallet.
const Box kDelayedBoxes[] = {
    {"settings", [](UIManager& u) { u.OnButton_Config(); }, [](UIManager& u) { u.OnButton_Config_Close(); },
     &UIManager::_configWindow},
    {"language", [](UIManager& u) { u.OnButton_LanguageWindow(); },
     [](UIManager& u) { u.OnButton_LanguageWindow_Close(); }, &UIManager::_languageWindow},
    {"rebirth", [](UIManager& u) { u.OnButton_Rebirth_MsgBox(); },
     [](UIManager& u) { u.OnButton_RebirthBox_Close(); }, &UIManager::_msgBox_Rebirth},
    {"statistics", [](UIManager& u) { u.OnButton_Stat_MsgBox(); },
     [](UIManager& u) { u.OnButton_Stat_Close(); }, &UIManager::_msgBox_Stat},
    {"log-in", [](UIManager& u) { u.Open_LogIn_MsgBox("1", "1"); },
     [](UIManager& u) { u.OnButton_LogInBox_Close(); }, &UIManager::_msgBox_LogIn},
    {"reward", [](UIManager& u) { u.GetReward(1); }, [](UIManager& u) { u.OnButton_Jam_20_Close(); },
     &UIManager::_msgBox_Present},
    {"magic-key unlock", [](UIManager& u) { u._msgBox_Unlock_MagicKey->SetActive(true); },
     [](UIManager& u) { u.OnButton_UnlockMagicKey_Close(); }, &UIManager::_msgBox_Unlock_MagicKey},
};

TEST_F(UIWindowsTest, BoxesHideFiftyMillisecondsAfterTheirCloseWithTheSoundAtOnce) {
    Start();
    const int frames = Frames(UIManager::kCloseDelaySeconds);
    // With a delay of one frame or less, the check just before the end would run zero frames and
    // prove nothing about the wait.
    ASSERT_GT(frames, 1);
    for (const Box& b : kDelayedBoxes) {
        SCOPED_TRACE(b.name);
        GameObject* window = ui->*b.window;
        b.open(*ui);
        ASSERT_TRUE(Shown(window));
        // Taken after the box is open, so a sound played by opening does not count as the closing
        // one.
        const size_t clicks = Plays(sound->hitButton_02);
        b.close(*ui);
        EXPECT_EQ(Plays(sound->hitButton_02), clicks + 1);
        host.Step(frames - 1);
        EXPECT_TRUE(Shown(window));
        host.Step(1);
        EXPECT_FALSE(Shown(window));
    }
}

// Presses the buttons themselves instead of calling the close handlers, which proves that the
// built frames are wired to them.
TEST_F(UIWindowsTest, TheCloseButtonsOfTheFramesCloseTheirWindows) {
    Start();
    for (const Box& b : kDelayedBoxes) {
        SCOPED_TRACE(b.name);
        GameObject* window = ui->*b.window;
        b.open(*ui);
        // The frame's own close button, or the box's one button.
        Button* close = nullptr;
        // The boxes keep their button under different paths, so all four are tried and a path that
        // finds nothing is skipped. If several matched, the last would win.
        for (const char* path : {"Button_Close", "Button_Ok", "Window/Button_Ok", "Window/Button_Get"})
            if (Transform* t = window->transform().Find(path)) close = t->gameObject().GetComponent<Button>();
        ASSERT_NE(close, nullptr);
        close->Click();
        host.Step(Frames(UIManager::kCloseDelaySeconds));
        EXPECT_FALSE(Shown(window));
    }
}

// No frame is stepped anywhere in this test, so both the swap and the panel's own closing have to
// take effect within the call, unlike the boxes above with their delay.
TEST_F(UIWindowsTest, TheDeveloperPanelReplacesTheSettingsAtOnce) {
    Start();
    ui->OnButton_Config();
    ui->OnButton_Cheat();
    EXPECT_FALSE(Shown(ui->_configWindow));
    EXPECT_TRUE(Shown(ui->_cheatWindow));
    EXPECT_TRUE(ui->IsNoWindow()) << "the developer panel does not count";
    ui->OnButton_Cheat_Close();
    EXPECT_FALSE(Shown(ui->_cheatWindow));
}

TEST_F(UIWindowsTest, IsNoWindowCountsEveryWindowTheBackKeyCloses) {
    Start();
    EXPECT_TRUE(ui->IsNoWindow());
    struct Case {
        const char* name;
        GameObject* window;
        bool counts;
    };
    // Built after Start, since it copies the window pointers out of the manager.
    const Case cases[] = {
        {"map", ui->_mapWindow, true},
        {"settings", ui->_configWindow, true},
        {"language", ui->_languageWindow, true},
        {"upgrade", ui->_upgradeWindow, true},
        {"collection", ui->_collectionWindow_Frame, true},
        {"guardian", ui->_guardianWindow, true},
        {"mission", ui->_missionWindow, true},
        {"shop", ui->_shopWindow, true},
        {"reward", ui->_msgBox_Present, true},
        {"log-in", ui->_msgBox_LogIn, true},
        {"rebirth", ui->_msgBox_Rebirth, true},
        {"statistics", ui->_msgBox_Stat, true},
        {"magic-key unlock", ui->_msgBox_Unlock_MagicKey, true},
        {"developer", ui->_cheatWindow, false},
        {"connecting", ui->_connect_Window, false},
        {"failure", ui->_fail_Window, false},
    };
    // Windows are switched on directly and one at a time, so the result depends on the shown state
    // alone, without slides, delays or another window affecting it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->SetActive(true);
        EXPECT_EQ(ui->IsNoWindow(), !c.counts);
        c.window->SetActive(false);
        EXPECT_TRUE(ui->IsNoWindow());
    }
    // The gem bird's reward window counts once the birds hand it over.
    ui->_window_Reward_Gem = host.world().CreateObject("Window_Reward_Gem");
    EXPECT_FALSE(ui->IsNoWindow());
    ui->_window_Reward_Gem->SetActive(false);
    EXPECT_TRUE(ui->IsNoWindow());
}

// With both windows up, the first press must take the bird's window and leave the box for the
// second.
TEST_F(UIWindowsTest, TheBackKeyClosesTheGemBirdsWindowThroughItsButtonBeforeTheMagicKeyBox) {
    Start();
    GameObject* bird = host.world().CreateObject("Window_Reward_Gem");
    auto* birdButton = host.world().CreateObject("Button_Reward_Gem", bird)->AddComponent<Button>();
    birdButton->onClick.AddListener([bird] { bird->SetActive(false); });
    ui->_window_Reward_Gem = bird;
    ui->_button_Reward_Gem = birdButton;
    ui->_msgBox_Unlock_MagicKey->SetActive(true);

    host.PressBack();
    host.Step(1);
    EXPECT_FALSE(bird->activeSelf());
    // Longer than the 50 ms close delay, so a box wrongly closed by the same press would already
    // be hidden.
    host.RunFor(0.1);
    EXPECT_TRUE(ui->_msgBox_Unlock_MagicKey->activeSelf()) << "one window per press";

    int gifts = 0;
    // Added beside the button's existing listeners. The count shows that the key goes through the
    // button, so whatever else hangs on it runs too.
    ui->_button_MagicKey_Unlocked_Ok->onClick.AddListener([&gifts] { ++gifts; });
    host.PressBack();
    host.Step(1);
    EXPECT_EQ(gifts, 1) << "the key presses the box's own button";
    host.RunFor(0.1);
    EXPECT_FALSE(ui->_msgBox_Unlock_MagicKey->activeSelf());
}

// Lower ranks close first, and a window registered without a rank takes no part in the back key or
// in IsNoWindow.
TEST_F(UIWindowsTest, AWindowThatJoinsLaterClosesByItsRankAndCountsWhileShown) {
    Start();
    World& w = host.world();
    GameObject* guide = w.CreateObject("Window_Guide");
    GameObject* notes = w.CreateObject("Window_Notes");
    GameObject* debug = w.CreateObject("Window_Debug");
    std::vector<std::string> closed;
    // Builds a close action that notes the name before hiding the window, so the last check can
    // tell that the registered action did the closing, and in which order.
    auto closer = [&closed](GameObject* o) {
        return [&closed, o] {
            closed.push_back(o->name());
            o->SetActive(false);
        };
    };
    // Between the settings and the language window, after everything, and not at all.
    ASSERT_TRUE(ui->Windows().Register(
        {"Guide", [guide] { return guide; }, nullptr, closer(guide), UIManager::kRank_Config + 50}));
    ASSERT_TRUE(ui->Windows().Register({"Notes", [notes] { return notes; }, nullptr, closer(notes),
                                        UIManager::kRank_Unlock_MagicKey + 100}));
    ASSERT_TRUE(ui->Windows().Register({"Debug", [debug] { return debug; }, nullptr, closer(debug)}));
    // The name decides whether a window is already registered; a different rank does not make it a
    // new one.
    EXPECT_FALSE(ui->Windows().Register({"Guide", [guide] { return guide; }, nullptr, closer(guide), 1}))
        << "a window registers once";
    EXPECT_FALSE(ui->IsNoWindow()) << "the new windows start shown";
    // Stays shown to the end of the test, so each later true from IsNoWindow also shows that it is
    // being ignored.
    debug->SetActive(true);
    guide->SetActive(false);
    notes->SetActive(false);
    EXPECT_TRUE(ui->IsNoWindow()) << "an unranked window does not count";

    ui->OnButton_Config();
    ui->OnButton_LanguageWindow();
    guide->SetActive(true);
    notes->SetActive(true);
    ui->_msgBox_Stat->SetActive(true);
    // The expected closing order, lowest rank first: the guide sits 50 past the settings and
    // before the language window, and the notes come 100 past the magic-key box.
    const std::vector<GameObject*> order = {ui->_configWindow, guide, ui->_languageWindow, ui->_msgBox_Stat,
                                            notes};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]->name());
        EXPECT_FALSE(ui->IsNoWindow());
        host.PressBack();
        host.Step(1);
        host.RunFor(0.1);
        // After press i, windows 0 to i must be hidden and the rest still shown. After the second
        // press (i = 1), for example, settings and guide are gone and the other three remain.
        for (size_t j = 0; j < order.size(); ++j) EXPECT_EQ(Shown(order[j]), j > i) << order[j]->name();
    }
    EXPECT_TRUE(ui->IsNoWindow());
    EXPECT_TRUE(Shown(debug)) << "the back key leaves an unranked window alone";
    EXPECT_EQ(closed, (std::vector<std::string>{"Window_Guide", "Window_Notes"}));
}

// Here the UI manager updates before the quit dialogue, so a window that hides at once would
// leave no window open by the time the dialogue looks at the same press.
TEST(QuitDialogueOrder, APressThatClosesAWindowAtOnceDoesNotAlsoOpenTheDialogue) {
    HeadlessHost host;
    UIManager* ui = nullptr;
    EscapeGame* escape = nullptr;
    GameObject* note = nullptr;
    host.world().RegisterScene("order", [&](World& w) {
        // The creation order matters here: the UI manager comes first so that it handles the press
        // first.
        ui = w.CreateObject("UI Manager")->AddComponent<UIManager>();
        escape = w.CreateObject("Game Manager")->AddComponent<EscapeGame>();
        escape->_uiManager = ui;
        escape->_window_GameQuit = w.CreateObject("Window_GameQuit");
        escape->_window_GameQuit->SetActive(false);
        note = w.CreateObject("Window_Note");
        // The close action hides the note at once, with no delay. On the same frame IsNoWindow is
        // then already true, so the dialogue cannot rely on that alone to know whether the press
        // is free.
        ui->Windows().Register(
            {"Note", [note] { return note; }, nullptr, [note] { note->SetActive(false); }, 10});
    });
    host.world().LoadScene("order");
    host.Step(1);
    host.PressBack();
    host.Step(1);
    EXPECT_FALSE(note->activeSelf());
    EXPECT_FALSE(escape->_IsActive) << "the press was used by the window";
    host.PressBack();
    host.Step(1);
    EXPECT_TRUE(escape->_IsActive) << "the next press opens the dialogue";
}

// --- rewards -----------------------------------------------------------------------------------

TEST_F(UIWindowsTest, TheRewardBoxShowsAndPaysGemsOrGoldAndCountsEveryBox) {
    Start({{"Gem", 100}});
    // The log-in box is opened first so that the reward can be seen to replace it.
    ui->Open_LogIn_MsgBox("5", "1");
    GameObject* gem = &ui->_msgBox_Present->transform().Find("Window/Gem")->gameObject();
    GameObject* gold = &ui->_msgBox_Present->transform().Find("Window/Gold")->gameObject();

    const size_t clicks = Plays(sound->hitButton_02), fanfares = Plays(sound->levelUp_02);
    ui->GetReward(20);
    EXPECT_FALSE(Shown(ui->_msgBox_LogIn));
    EXPECT_TRUE(Shown(ui->_msgBox_Present));
    EXPECT_TRUE(Shown(gem));
    EXPECT_FALSE(Shown(gold));
    EXPECT_EQ(ui->_text_GemReward->text, "+20");
    EXPECT_EQ(ui->_text_GemReward->fontId, "latin");
    EXPECT_EQ(click->_gem, 120);
    EXPECT_EQ(host.store().GetInt("Gem"), 120);
    // Expects the count to be zero when the test begins; the gold reward further down raises the
    // same count to 2.
    EXPECT_EQ(GameRecord::Instance().TotalRewardAdCount(), 1);
    EXPECT_EQ(Plays(sound->hitButton_02), clicks + 1);
    EXPECT_EQ(Plays(sound->levelUp_02), fanfares + 1);
    // The burst stands at the screen point (width / 2, height / 1.6), in front of the field.
    GameObject* burst = nullptr;
    // Idle pool objects are inactive, so the active child is the burst just taken from the pool.
    for (auto& child : host.world().Find("Pool_World")->children())
        if (child->activeSelf()) burst = child.get();
    ASSERT_NE(burst, nullptr);
    const Camera& camera = host.world().camera();
    // For a 720 by 1280 screen this is the point (360, 800). Only x and y are taken from the
    // conversion; the depth is checked separately as a fixed -5.
    const Vector3 expected = camera.ScreenToWorldPoint(
        {static_cast<float>(camera.pixelWidth() / 2), static_cast<float>(camera.pixelHeight()) / 1.6f});
    EXPECT_NEAR(burst->transform().position().x, expected.x, 1e-4);
    EXPECT_NEAR(burst->transform().position().y, expected.y, 1e-4);
    EXPECT_EQ(burst->transform().position().z, -5.0f);
    host.RunFor(1.05);
    EXPECT_FALSE(burst->activeSelf()) << "back in its pool after 1 s";

    // Gold is held as a BigInteger, so the sum is compared exactly however large it grows. The
    // label is compared with the converter's own output, so a change of number format does not
    // break this test.
    const BigInteger before = click->_bigInt_Gold;
    const BigInteger amount = BigInteger::Parse("123456789012");
    ui->GetReward_Gold(amount);
    EXPECT_FALSE(Shown(gem));
    EXPECT_TRUE(Shown(gold));
    EXPECT_EQ(gold->GetComponentInChildren<TextLabel>()->text,
              "+" + CurrencyConverter::Instance().GetCurrencyString_UI_B("123456789012"));
    EXPECT_EQ(click->_bigInt_Gold, before + amount);
    EXPECT_EQ(GameRecord::Instance().TotalRewardAdCount(), 2);
    EXPECT_EQ(click->_gem, 120);
}

TEST_F(UIWindowsTest, TheBirdRewardPaysThirtyGemsASecondLaterAndSaves) {
    Start({{"Gem", 0}});
    ui->Reward_Bird();
    // The two runs of 0.9 s and 0.2 s stand on either side of the one-second mark: nothing is paid
    // at 0.9 s, and all 30 gems by 1.1 s.
    host.RunFor(0.9);
    EXPECT_EQ(click->_gem, 0);
    const int saves = Saves();
    host.RunFor(0.2);
    EXPECT_EQ(click->_gem, 30);
    EXPECT_EQ(ui->_text_GemReward->text, "+30");
    // Asks for at least one new save, not exactly one, so further saves on the way are allowed.
    EXPECT_GT(Saves(), saves);
}

// The gold text is shown exactly as passed in, so the caller has to format it, while the gem text
// gets an "x" in front.
TEST_F(UIWindowsTest, TheLogInBoxShowsTheOfflineRewardInTheDynamicFont) {
    Start();
    ui->Open_LogIn_MsgBox("1,234,567", "42");
    EXPECT_TRUE(Shown(ui->_msgBox_LogIn));
    EXPECT_EQ(ui->_text_LogInGold->text, "1,234,567");
    EXPECT_EQ(ui->_text_LogInGem->text, "x42");
    EXPECT_EQ(ui->_text_LogInGold->fontId, "latin_dynamic");
    EXPECT_EQ(ui->_text_LogInGem->fontId, "latin_dynamic");
    EXPECT_FALSE(ui->IsNoWindow());
}

// The host is given no video here, so the press must leave everything as it was: no window, no
// gems and no counted reward.
TEST_F(UIWindowsTest, WithoutAVideoReadyTheGemButtonShowsNothing) {
    Start({{"Gem", 5}});
    ui->OnButton_Jam_20();
    host.Step(2);
    EXPECT_TRUE(ui->IsNoWindow());
    EXPECT_EQ(click->_gem, 5);
    EXPECT_EQ(GameRecord::Instance().TotalRewardAdCount(), 0);
}

// --- settings toggles -------------------------------------------------------------------------

bool Checked(Toggle* t) {
    return t->transform().Find("Checkmark")->gameObject().activeSelf();
}

TEST_F(UIWindowsTest, TheTogglesStartFromTheStoredSettings) {
    // The mute keys run the other way from the rest: -1 means audible and turns the toggle on, 1
    // means muted and turns it off. The other three use 1 for on and 0 for off.
    Start({{"MUTE_MUSIC", -1},
           {"MUTE_SOUND", 1},
           {"IsCoinEffect", 0},
           {"IsGuardianMove", 1},
           {"IsBatterySave", 1}});
    struct Case {
        const char* name;
        Toggle* toggle;
        bool on;
    };
    const Case cases[] = {
        {"music", ui->_toggle_Music, true},          {"sound", ui->_toggle_Sound, false},
        {"coin effect", ui->_toggle_CoinFX, false},  {"guardian move", ui->_toggle_GuardianMove, true},
        {"battery save", ui->_toggle_Battery, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.toggle->isOn(), c.on);
        EXPECT_EQ(Checked(c.toggle), c.on);
    }
}

TEST_F(UIWindowsTest, TappingTheTogglesChangesTheSettings) {
    Start({{"MUTE_MUSIC", -1},
           {"MUTE_SOUND", -1},
           {"IsCoinEffect", 1},
           {"IsGuardianMove", 1},
           {"IsBatterySave", 0}});
    // Music has to be playing first, so that muting can be seen to pause it and unmuting to resume
    // it.
    sound->PlayMusic(sound->bgm01, 1.0f, true);
    ui->OnButton_Config();
    // Taps at the toggle's position on the screen, so the press has to find the toggle; the
    // settings window is opened beforehand for that reason.
    auto tap = [&](Toggle* t) { host.Tap(t->transform().position()); };

    tap(ui->_toggle_Music);
    EXPECT_FALSE(ui->_toggle_Music->isOn());
    EXPECT_FALSE(Checked(ui->_toggle_Music));
    EXPECT_TRUE(sound->IsMuted_Music());
    EXPECT_EQ(host.audio().musicState, RecordingAudio::MusicState::Paused);
    tap(ui->_toggle_Music);
    EXPECT_FALSE(sound->IsMuted_Music());
    EXPECT_EQ(host.audio().musicState, RecordingAudio::MusicState::Playing);

    tap(ui->_toggle_Sound);
    EXPECT_TRUE(sound->IsMuted_Sound());

    tap(ui->_toggle_CoinFX);
    EXPECT_EQ(host.store().GetInt("IsCoinEffect"), 0);
    tap(ui->_toggle_CoinFX);
    EXPECT_EQ(host.store().GetInt("IsCoinEffect"), 1);

    tap(ui->_toggle_GuardianMove);
    EXPECT_EQ(host.store().GetInt("IsGuardianMove"), 0);

    tap(ui->_toggle_Battery);
    EXPECT_TRUE(ui->_toggle_Battery->isOn());
    EXPECT_TRUE(Checked(ui->_toggle_Battery));
    // The toggle did change, as the two checks above show, but the stored value keeps the 0 it
    // started with.
    EXPECT_EQ(host.store().GetInt("IsBatterySave"), 0) << "the battery setting is not stored";
}

TEST_F(UIWindowsTest, InJapaneseTheCollectionCaptionIsSetSmaller) {
    Start({}, "Japanese");
    auto height = [](GameObject* button) {
        return button->transform().Find("Text")->gameObject().GetComponent<TextLabel>()->fontSize;
    };
    // The upgrade button's caption serves as the normal size. If that is 28, the collection
    // caption must be 24.
    EXPECT_FLOAT_EQ(height(ui->_collectionButton),
                    height(&ui->_button_Upgrade->gameObject()) * 24.0f / 28.0f);
    // Children count from zero, so the caption must be the button's third child; adding or
    // reordering children breaks this.
    EXPECT_EQ(ui->_collectionButton->transform().GetChild(2)->gameObject().name(), "Text");
}

// --- the quit dialogue's own operations -------------------------------------------------------

TEST_F(UIWindowsTest, TheKeySwitchIsLoggedAndYesSavesAndQuits) {
    Start();
    escape->Set_EnableKey(false);
    EXPECT_FALSE(escape->Get_EnableKey());
    escape->Set_EnableKey(true);
    EXPECT_TRUE(escape->Get_EnableKey());
    EXPECT_EQ(Count("[EscapeGame] Set_EnableKey() = False"), 1);
    EXPECT_EQ(Count("[EscapeGame] Set_EnableKey() = True"), 1);

    // Counted just before the press, so the check is that Yes itself saves exactly once.
    const int saves = Saves();
    escape->OnButton_Yes();
    EXPECT_EQ(Saves(), saves + 1);
    // The headless host records the request to quit instead of ending the process, which lets the
    // test look at it afterwards.
    EXPECT_TRUE(host.world().application().quitRequested());
}

}  // namespace
}  // namespace nc
