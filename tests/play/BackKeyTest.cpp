// The back key and the main screen's windows, driven through the real scenes: the key closes
// one window at a time in a fixed order, the press that closes a window never reaches the quit
// dialogue, the dialogue ignores the key while it slides, and the menu opens the windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Click.h"
#include "flow/EscapeGame.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "scenes/GameScenes.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Each test opens the main scene on its own host, presses the back key or taps a button, steps
// some frames, then reads which windows are active and where the quit dialogue stands. The
// windows, the dialogue and other flows share one key switch on the game manager, and several
// tests check who holds it and when it comes back. Waits matter: 0.4 s covers a full slide, while
// 0.1 to 0.2 s lands inside one. The point below is a spot on the field that an open window must
// cover.
constexpr Vector3 kEmptyField{0.9f, 2.95f, 0};

struct BackKey : ::testing::Test {
    HeadlessHost host;
    UIManager* ui = nullptr;
    EscapeGame* escape = nullptr;
    // Capture begins before SetUp opens the scene, so saves made while opening are counted too.
    // Tests therefore compare Saves() with an earlier reading, not with zero.
    LogCapture log;

    void SetUp() override {
        ASSERT_TRUE(OpenMainScene(host));
        ui = host.Get<UIManager>("UI Manager");
        escape = host.Get<EscapeGame>("Game Manager");
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(escape, nullptr);
        // A window left open here would take the first back press of a test.
        ASSERT_TRUE(ui->IsNoWindow());
    }

    // Either sign is enough, so a dialogue that is flagged but hidden, or visible but no longer
    // flagged, still counts as open.
    bool QuitOpen() const { return escape->_IsActive || escape->_window_GameQuit->activeSelf(); }
    // Saves are counted by the exact log text, so rewording that line in GameRecord makes the
    // count stay at 0 and the save checks fail.
    int Saves() const {
        int n = 0;
        for (const LogCapture::Line& l : log.lines) n += l.text == "<color=red>[GameRecord] Save()</color>";
        return n;
    }
    // Runs the frames of the given time and says whether the quit dialogue showed in any of them.
    bool QuitShowsWithin(double seconds) {
        // The condition below returns false each time so that the run lasts the whole time; a
        // dialogue that flashes up for a single frame is kept in this flag.
        bool shown = false;
        host.RunUntil(
            [&] {
                shown = shown || QuitOpen();
                return false;
            },
            seconds);
        return shown;
    }
    void Back() {
        host.PressBack();
        host.Step(1);
    }
};

// The windows the back key closes, in its order (the gem bird's window is not on the field yet).
struct Entry {
    const char* name;
    // A pointer to member lets one constant table serve every test, each with its own UIManager.
    GameObject* UIManager::*window;
};
const Entry kOrder[] = {
    {"settings", &UIManager::_configWindow},
    {"language", &UIManager::_languageWindow},
    {"collection", &UIManager::_collectionWindow_Frame},
    {"guardian", &UIManager::_guardianWindow},
    {"mission", &UIManager::_missionWindow},
    {"shop", &UIManager::_shopWindow},
    {"map", &UIManager::_mapWindow},
    {"upgrade", &UIManager::_upgradeWindow},
    {"reward", &UIManager::_msgBox_Present},
    {"log-in", &UIManager::_msgBox_LogIn},
    {"rebirth", &UIManager::_msgBox_Rebirth},
    {"statistics", &UIManager::_msgBox_Stat},
    {"magic-key unlock", &UIManager::_msgBox_Unlock_MagicKey},
};

// The windows are activated directly, since the menu would not normally have all of them open
// together.
TEST_F(BackKey, EachPressClosesOnlyTheFirstOpenWindowOfTheOrder) {
    for (const Entry& e : kOrder) (ui->*e.window)->SetActive(true);
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        SCOPED_TRACE(kOrder[i].name);
        Back();
        EXPECT_FALSE(QuitShowsWithin(0.4));
        // After press i, entries 0 to i are closed and the later ones untouched: with i = 2,
        // settings, language and collection are gone and guardian onwards still show.
        for (size_t j = 0; j < std::size(kOrder); ++j)
            EXPECT_EQ((ui->*kOrder[j].window)->activeSelf(), j > i) << kOrder[j].name;
    }
    EXPECT_TRUE(ui->IsNoWindow());
    Back();
    EXPECT_TRUE(escape->_IsActive) << "with every window closed the key opens the quit dialogue";
}

// Here each window is open alone, so nothing else is left to absorb the press if it were handled a
// second time after the window closed.
TEST_F(BackKey, ThePressThatClosesAWindowNeverOpensTheQuitDialogue) {
    for (const Entry& e : kOrder) {
        SCOPED_TRACE(e.name);
        GameObject* window = ui->*e.window;
        window->SetActive(true);
        Back();
        EXPECT_FALSE(QuitShowsWithin(0.5));
        EXPECT_FALSE(window->activeSelf());
    }
}

TEST_F(BackKey, WithTheSettingsAndMissionsOpenOnePressClosesOnlyTheSettings) {
    ui->OnButton_Mission();
    ui->OnButton_Config();
    host.RunFor(0.4);

    Back();
    EXPECT_FALSE(QuitShowsWithin(0.1));
    EXPECT_FALSE(ui->_configWindow->activeSelf());
    EXPECT_TRUE(ui->_missionWindow->activeSelf());
    // Still at x = 0, so the press did not even start the mission window's slide.
    EXPECT_EQ(ui->_missionWindow->transform().localPosition().x, 0.0f);

    Back();
    host.RunFor(0.1);
    // Pressed again while the mission window slides out: it is still a window, so no dialogue.
    Back();
    EXPECT_FALSE(QuitShowsWithin(0.5));
    EXPECT_FALSE(ui->_missionWindow->activeSelf());
    EXPECT_FALSE(ui->_missionWindow_Back->gameObject().activeSelf());

    // The first press with no window left, sliding or still, so it may open the dialogue.
    Back();
    EXPECT_TRUE(escape->_IsActive);
}

TEST_F(BackKey, TheQuitDialogueIgnoresTheKeyWhileItSlidesAndSavesOnceOpen) {
    GameObject* dialogue = escape->_window_GameQuit;
    // Taken before the dialogue opens, because opening it is what saves.
    const int saves = Saves();
    Back();
    EXPECT_TRUE(escape->_IsActive);
    EXPECT_FALSE(escape->Get_EnableKey());
    EXPECT_TRUE(dialogue->activeSelf());
    EXPECT_EQ(dialogue->transform().position().y, EscapeGame::kHiddenY);

    // 0.15 s is inside the opening slide and the further 0.25 s brings it to 0.4 s, past the end.
    // Had the ignored press been acted on or kept for later, the dialogue would not be settled and
    // open below.
    host.RunFor(0.15);
    Back();  // during the slide
    EXPECT_TRUE(escape->_IsActive);
    host.RunFor(0.25);
    EXPECT_EQ(dialogue->transform().position().y, EscapeGame::kShownY);
    EXPECT_EQ(escape->_window_GameQuit_Back->alpha, 1.0f);
    EXPECT_TRUE(escape->Get_EnableKey());
    EXPECT_EQ(Saves(), saves + 1) << "saved when the dialogue has settled";

    // Closing takes the key away again, so the next press cannot reopen the dialogue halfway.
    Back();
    EXPECT_FALSE(escape->Get_EnableKey());
    Back();  // during the closing slide
    host.RunFor(0.4);
    EXPECT_FALSE(escape->_IsActive);
    EXPECT_FALSE(dialogue->activeSelf());
    EXPECT_EQ(dialogue->transform().position().y, EscapeGame::kHiddenY);
    EXPECT_FALSE(escape->_window_GameQuit_Back->gameObject().activeSelf());
    // The key must be given back after closing, or the next back press would do nothing.
    EXPECT_TRUE(escape->Get_EnableKey());
}

TEST_F(BackKey, WhileAnotherFlowHoldsTheKeyItDoesNothing) {
    escape->Set_EnableKey(false);
    ui->OnButton_Config();
    Back();
    host.RunFor(0.2);
    EXPECT_TRUE(ui->_configWindow->activeSelf());
    // Hidden by hand so that the next press finds no window: the held key must block the quit
    // dialogue as well as the closing of windows.
    ui->_configWindow->SetActive(false);
    Back();
    host.RunFor(0.4);
    EXPECT_FALSE(QuitOpen());

    escape->Set_EnableKey(true);
    Back();
    EXPECT_TRUE(escape->_IsActive);
}

TEST_F(BackKey, TheDialoguesNoClosesItAndYesSavesAndQuits) {
    // The button is looked up at the moment of the tap and hit by position, so the dialogue must
    // have finished sliding first.
    auto tap = [&](const char* button) {
        host.Tap(escape->_window_GameQuit->transform().Find(button)->position());
    };
    Back();
    host.RunFor(0.4);
    tap("Button_No");
    host.RunFor(0.4);
    EXPECT_FALSE(escape->_IsActive);
    EXPECT_FALSE(host.world().application().quitRequested());

    Back();
    host.RunFor(0.4);
    // Read after the dialogue has opened and made its own save, so the increase below comes from
    // Yes.
    const int saves = Saves();
    tap("Button_Yes");
    EXPECT_TRUE(host.world().application().quitRequested());
    EXPECT_GT(Saves(), saves);
}

TEST_F(BackKey, TheMenuButtonsOpenTheirWindowsWhichKeepTapsOffTheField) {
    struct Case {
        const char* button;
        GameObject* UIManager::*window;
    };
    const Case cases[] = {
        {"Button_Upgrade", &UIManager::_upgradeWindow},
        {"Button_Map", &UIManager::_mapWindow},
        {"Button_Mission", &UIManager::_missionWindow},
        {"Button_Guardian", &UIManager::_guardianWindow},
        {"Button_Shop", &UIManager::_shopWindow},
        {"Button_Config", &UIManager::_configWindow},
        {"Button_Collection", &UIManager::_collectionWindow_Frame},
    };
    Click* click = host.Get<Click>("Click");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameObject* button = host.world().Find(c.button);
        ASSERT_NE(button, nullptr);
        host.Tap(button->transform().position());
        host.RunFor(0.4);
        EXPECT_TRUE((ui->*c.window)->activeSelf());
        // A copy taken after the window opened; a tap that reached the field would raise the
        // wallet above it.
        const BigInteger gold = click->_bigInt_Gold;
        host.Tap(kEmptyField);
        EXPECT_EQ(click->_bigInt_Gold, gold) << "the tap went to the window, not the field";
        // Closed before the next round, so that the next menu button is tapped with no window
        // open.
        Back();
        host.RunFor(0.4);
        EXPECT_TRUE(ui->IsNoWindow());
    }
}

}  // namespace
}  // namespace nc
