// The start scene's start-up and the two version checks: when the game moves on to the main
// scene, how versions are compared, what the store page is read for, and that failures are only
// logged.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "flow/AppUpdateCheck.h"
#include "flow/CVersionCheckMgr.h"
#include "flow/StartUp.h"
#include "platform/Application.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "scenes/GameScenes.h"
#include "services/LocalizationManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace nc {
namespace {

// Both names point at static member functions of LoopbackServer, so the tests can call them like
// free functions, without a server object.
constexpr auto HttpAnswer = &LoopbackServer::HttpAnswer;
constexpr auto UnreachableUrl = &LoopbackServer::UnreachableUrl;

// --- the update check ------------------------------------------------------------------------

// A start scene with the update check and its panel, and a "main" to go on to.
struct UpdateCheckScene : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so each one gets its own host and world.
    HeadlessHost host;
    // Filled in when the "check" scene is built. The scene owns the component, so the pointer must
    // not be followed once the game has moved on to "main".
    AppUpdateCheck* check = nullptr;
    // Owned by the scene like the check. It stays null when Build is told to leave the panel out.
    GameObject* panel = nullptr;

    // Can be called again within a test, even after the game went on to "main": the scenes are
    // registered anew, "check" is loaded, and check and panel point at the new objects.
    void Build(const std::string& runningVersion, bool withPanel = true) {
        // Has to be set before the scene loads, because the check copies the running version at
        // its start and compares with that copy later.
        host.world().application().version = runningVersion;
        host.world().RegisterScene("main", [](World& w) { w.CreateObject("MainMarker"); });
        // The lambda runs when the scene is loaded, not here, so withPanel is captured by value,
        // while this gives it the members to fill.
        host.world().RegisterScene("check", [this, withPanel](World& w) {
            GameObject* o = w.CreateObject("StartUp");
            check = o->AddComponent<AppUpdateCheck>();
            check->_storePageUrl = "https://store.example/ninechests";
            if (withPanel) {
                panel = w.CreateObject("Panel_Update");
                // Hidden from the beginning, so a panel found active later can only have been
                // shown by the check.
                panel->SetActive(false);
                check->_panel_Update = panel;
            }
        });
        host.Load("check");
        // One frame lets the new component start; after it _curVersion holds the running version
        // and VersionCheck can be called directly.
        host.Step();
    }
    bool InMain() { return host.world().activeSceneName() == "main"; }
    // Steps frames until the check has its answer and acted on it, in real time for the worker.
    bool StepUntil(const std::function<bool()>& done) {
        // The steady clock does not jump when the system time is set, so the limit is a real eight
        // seconds.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (std::chrono::steady_clock::now() < limit) {
            // The frame runs before the question is asked, so done() sees the state after at least
            // one step even if the answer had already arrived.
            host.Step();
            if (done()) return true;
            // Gives the worker thread real time for the request; stepping alone advances the
            // game's frames but need not let the network answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A timeout is reported as false and not as a failure, so callers wrap the call in
        // ASSERT_TRUE to stop before they read results that never came.
        return false;
    }
};

// Feeds fetched texts straight into the check, without a network, and expects exactly one of two
// outcomes for each: the panel is up, or "main" is the active scene.
TEST_F(UpdateCheckScene, AHigherNumberShowsThePanelAndAnythingElseStartsTheGame) {
    struct Case {
        const char* running;
        const char* fetched;
        bool panel;
    };
    // Each row gives the running version, the fetched text and whether the panel is expected. For
    // 1.9 against 1.10 the second reads as 1.1, which is less than 1.9, so the game starts.
    // "1.6<br>" has seven characters and is refused before its leading 1.6 can count.
    const Case cases[] = {
        {"1.52", "1.6", true},
        {"1.52", "1.52", false},
        {"1.52", "1.5", false},
        // Numbers, not text: 10.0 is newer than 1.52, 1.10 older than 1.9.
        {"1.52", "10.0", true},
        {"1.9", "1.10", false},
        // The fetched text may end in a line break.
        {"1.52", "1.6\n", true},
        // More than six characters is an error page, whatever it says.
        {"1.52", "1.6<br>", false},
        {"1.52", "<html>404</html>", false},
        {"1.52", "", false},
        {"1.52", "abc", false},
        {"1.52", "1,6", false},
        // A running version that is no number cannot be compared: no update is offered.
        {"0.1.0", "1.6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " vs \"" + c.fetched + "\"");
        // A new scene for each row, because a row without an update ends in "main" and takes the
        // old check and panel with it.
        Build(c.running);
        check->_updateVersion = c.fetched;
        check->VersionCheck();
        host.Step();
        // The order of the conditions matters: once "main" is active the panel has gone with its
        // scene, so InMain() must be asked before the pointer is followed.
        EXPECT_EQ(panel && !InMain() && panel->activeSelf(), c.panel);
        EXPECT_EQ(InMain(), !c.panel);
    }
}

// Guards the default version of Application: if it were changed to a form like 0.1.0, it would no
// longer read as a number and no update would ever be offered.
TEST_F(UpdateCheckScene, TheBuildsOwnVersionIsANumberSoANewerOneIsOffered) {
    const std::string running = Application().version;
    double number = 0;
    // An assertion, because number would otherwise stay 0 and the made-up newer version below
    // would mean nothing.
    ASSERT_TRUE(AppUpdateCheck::ReadVersionNumber(running, number)) << running;
    Build(running);
    // Drops the fraction and adds one, which is higher than the running version whatever its
    // fraction: 1.52 becomes 1, then 2, then "2.0". The text also stays short enough not to be
    // taken for an error page.
    check->_updateVersion = std::to_string(static_cast<int>(number) + 1) + ".0";
    check->VersionCheck();
    host.Step();
    EXPECT_TRUE(panel->activeSelf()) << running << " against " << check->_updateVersion;
}

// Neither a newer nor an older version may change the scene when there is no panel to show. As the
// first round leaves the scene alone, the same check can serve for the second.
TEST_F(UpdateCheckScene, WithoutAPanelTheCheckDecidesNothing) {
    Build("1.52", /*withPanel=*/false);
    for (const char* fetched : {"1.6", "1.5"}) {
        check->_updateVersion = fetched;
        check->VersionCheck();
        host.Step();
        EXPECT_FALSE(InMain()) << fetched;
    }
}

TEST_F(UpdateCheckScene, TheCheckLogsBothVersionsAndTheFetchedLength) {
    // Captures from before the scene is built, so lines logged during loading are included as
    // well.
    LogCapture log;
    Build("1.52");
    check->_updateVersion = "1.6";
    check->VersionCheck();
    EXPECT_TRUE(log.HasInfo(
        "<color=purple>Current Version = </color>1.52<color=purple> / Update Version = </color>1.6"));
    // The three characters are those of "1.6"; the logged length is that of the fetched text, not
    // of the running version.
    EXPECT_TRUE(log.HasInfo("_updateVersion.Length = 3"));

    // A wrong answer (a whole web page) is quoted by its first bytes only.
    check->_updateVersion = std::string(AppUpdateCheck::LOGGED_BODY_BYTES, 'a') + "tail";
    check->VersionCheck();
    // The text is four bytes over the limit, so "tail" must be missing from the quote while the
    // size in brackets still counts it.
    EXPECT_TRUE(
        log.HasInfo("<color=purple>Current Version = </color>1.52<color=purple> / Update Version = </color>" +
                    std::string(AppUpdateCheck::LOGGED_BODY_BYTES, 'a') + "... (" +
                    std::to_string(AppUpdateCheck::LOGGED_BODY_BYTES + 4) + " bytes)"));
}

// Yes only opens the store page: the panel stays up and the game does not start, so a player who
// comes back still has the choice. No is what leads on to "main".
TEST_F(UpdateCheckScene, YesOpensTheStorePageAndNoGoesOnIntoTheGame) {
    Build("1.52");
    check->_updateVersion = "1.6";
    check->VersionCheck();
    host.Step();
    ASSERT_TRUE(panel->activeSelf());
    check->OnButton_NewUpdate_Yes();
    host.Step();
    EXPECT_EQ(host.world().application().lastOpenedUrl, "https://store.example/ninechests");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(InMain());
    // Taken while the panel still exists. OnButton_NewUpdate_No may take the start scene away at
    // once, and a handle then gives null where the raw pointer would dangle.
    ObjectHandle panelHandle = panel->handle();
    check->OnButton_NewUpdate_No();
    // The panel is hidden, or already gone with the start scene when main loads at once.
    EXPECT_TRUE(!panelHandle.Get() || !panelHandle.Get()->activeSelf());
    host.Step();
    EXPECT_TRUE(InMain());
}

// Uses a version of its own, so the value must have come from the application and not from a
// default.
TEST_F(UpdateCheckScene, TheRunningVersionIsTakenAtStart) {
    Build("2.05");
    EXPECT_EQ(check->_curVersion, "2.05");
}

// Takes the whole path: StartCheck sends the request, a worker waits for the answer, and a later
// frame stores it in _updateVersion and decides.
TEST_F(UpdateCheckScene, AFetchedNewerVersionHoldsThePlayerAtThePanel) {
    LoopbackServer server(HttpAnswer(200, "1.6"));
    Build("1.52");
    // The server picks its address when it is created, so the check can be pointed at it only now,
    // and before StartCheck reads the URL.
    check->URL = server.url();
    check->StartCheck();
    // Waits for either outcome, so a wrong move to "main" ends the wait at once instead of using
    // up the eight seconds.
    ASSERT_TRUE(StepUntil([&] { return panel->activeSelf() || InMain(); }));
    EXPECT_EQ(check->_updateVersion, "1.6");
    EXPECT_TRUE(panel->activeSelf());
    // Ten more frames without a button press, to show that the panel holds the game and does not
    // merely delay it.
    host.Step(10);
    EXPECT_FALSE(InMain());
}

// Both kinds of failure let the player in, but they are told apart in the log: only a request that
// got no answer is a network error. Each block has its own LogCapture, so neither sees the other's
// lines.
TEST_F(UpdateCheckScene, AnErrorPageOrNoNetworkStartsTheGame) {
    {
        SCOPED_TRACE("error page");
        LogCapture log;
        LoopbackServer server(HttpAnswer(404, "<html>no such page</html>"));
        Build("1.52");
        check->URL = server.url();
        check->StartCheck();
        ASSERT_TRUE(StepUntil([&] { return InMain(); }));
        EXPECT_FALSE(log.HasInfo("Network Error !")) << "the server answered";
    }
    {
        SCOPED_TRACE("no network");
        LogCapture log;
        Build("1.52");
        check->URL = UnreachableUrl();
        check->StartCheck();
        // The update panel goes with the start scene; it must never have shown before that.
        const ObjectHandle panelHandle = panel->handle();
        // Gathers over all the frames stepped. Looking only at the end would miss a panel that
        // flashed up for a single frame, and by then the panel is gone anyway.
        bool panelShown = false;
        ASSERT_TRUE(StepUntil([&] {
            // The handle gives null from the frame in which the start scene is unloaded, so the
            // panel is read only while it exists.
            if (GameObject* p = panelHandle.Get()) panelShown |= p->activeSelf();
            return InMain();
        }));
        EXPECT_TRUE(log.HasInfo("Network Error !"));
        EXPECT_FALSE(panelShown);
    }
}

TEST_F(UpdateCheckScene, NoAddressMeansNoRequestAndTheGameStarts) {
    LogCapture log;
    Build("1.52");
    check->URL = "";
    check->StartCheck();
    // Checked before any further frame: without an address StartCheck logs and decides at once,
    // and only the change of scene waits for the next step.
    EXPECT_TRUE(log.HasInfo("[AppUpdateCheck] CO_WebRequest() no version address is configured; no check"));
    EXPECT_FALSE(log.HasInfo("Network Error !"));
    host.Step();
    EXPECT_TRUE(InMain());
}

TEST(AppUpdateCheck, VersionNumbersReadWithAPointWhateverTheLanguage) {
    struct Case {
        const char* text;
        bool reads;
        double value;
    };
    // Blanks and line breaks around the number are accepted, as in " 2\n", but not inside it, as
    // in "1 5". A point may lead, as in ".5", but needs a digit with it. Anything left over after
    // the number makes the whole text unreadable, so "1.5.2" is not taken as 1.5.
    const Case cases[] = {
        {"1.52", true, 1.52}, {" 2\n", true, 2.0}, {"10.0", true, 10.0}, {".5", true, 0.5},
        {"1,52", false, 0},   {"1.5.2", false, 0}, {"v1.5", false, 0},   {"", false, 0},
        {".", false, 0},      {"1.5a", false, 0},  {"1 5", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(AppUpdateCheck::ReadVersionNumber(c.text, v), c.reads) << '"' << c.text << '"';
        // The value is compared only where the text reads; what the output holds after a failed
        // read is left open.
        if (c.reads) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// --- the store page check --------------------------------------------------------------------

TEST(CVersionCheckMgr, TheStoresVersionIsTheTextAfterTheFirstAngleBracket) {
    struct Case {
        const char* name;
        std::string page;
        // Length of the running version. One character more than this is read after the bracket,
        // so that a leading space does not cost the last digit: for 4, " 1.52" is taken whole.
        size_t runningLength;
        bool found;
        const char* untrimmed;
    };
    // The window is 30 characters, counted from the first letter of the mark, which is 15 long.
    // With 14 spaces the bracket is at index 29, the last one inside, and nothing is left to read;
    // with 15 it is at index 30 and not found. With 10 it is at index 25, leaving four characters,
    // " 1.5".
    const Case cases[] = {
        {"space after the bracket", R"(<div itemprop="softwareVersion"> 1.52  </div>)", 4, true, " 1.52"},
        {"no space", R"(<div itemprop="softwareVersion">1.52</div>)", 4, true, "1.52<"},
        {"a newer version", R"(itemprop="softwareVersion"> 1.53 </div>)", 4, true, " 1.53"},
        {"the first mark counts", "softwareVersion\">2.0 softwareVersion\">1.52", 4, true, "2.0 s"},
        {"no mark", "<div>1.52</div>", 4, false, ""},
        // The bracket must lie within the 30 characters from the mark.
        {"bracket too far", "softwareVersion" + std::string(15, ' ') + ">1.52", 4, false, ""},
        // What follows the bracket is read inside the same 30 characters.
        {"bracket at the edge", "softwareVersion" + std::string(14, ' ') + ">1.52", 4, true, ""},
        {"version cut by the window", "softwareVersion" + std::string(10, ' ') + "> 1.52", 4, true, " 1.5"},
        {"page ends early", "softwareVersion\">1.", 4, true, "1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = CVersionCheckMgr::ReadStoreVersion(c.page, c.runningLength);
        // An assertion, since the next check follows the optional and must not do so when it is
        // empty.
        ASSERT_EQ(shown.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(*shown, c.untrimmed);
        }
    }
    EXPECT_EQ(CVersionCheckMgr::Trim(" 1.52 \n"), "1.52");
}

struct StoreCheckScene : ::testing::Test {
    HeadlessHost host;
    CVersionCheckMgr* mgr = nullptr;
    GameObject* popupParent = nullptr;

    // Loads the scene without stepping a frame, unlike the fixture above, so a test can wait for
    // the manager's own first request from its very beginning.
    void Build(const std::string& url, bool testMode = false) {
        host.world().application().version = "1.52";
        host.world().RegisterScene("check", [this, url, testMode](World& w) {
            mgr = w.CreateObject("VersionCheckManager")->AddComponent<CVersionCheckMgr>();
            // Address and mode are set while the scene is being built, before the manager starts,
            // because its start already decides whether to send a request.
            mgr->url = url;
            mgr->isTestMode = testMode;
            popupParent = w.CreateObject("Popups");
            mgr->_transformPopup = popupParent;
            // Only a template: it is not in the scene itself, so the parent has no children until
            // the manager makes a copy.
            mgr->_popupVersionCheckerTemplate = w.CreateTemplate("Popup_Update");
        });
        host.Load("check");
    }
    bool StepUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (std::chrono::steady_clock::now() < limit) {
            host.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The space before the version and the two after it have to be trimmed off before the
    // comparison can find the versions equal.
    static std::string Page(const std::string& version) {
        return "<html><div itemprop=\"softwareVersion\"> " + version + "  </div></html>";
    }
};

TEST_F(StoreCheckScene, TheSameVersionOnTheStorePageIsNoted) {
    LogCapture log;
    LoopbackServer server(HttpAnswer(200, Page("1.52")));
    Build(server.url());
    ASSERT_TRUE(StepUntil([&] { return log.lines.size() > 0 && mgr->isSamePlayStoreVersion; }));
    // The store's version comes first and the running one second; the text after "true" is the
    // trimmed one.
    EXPECT_TRUE(log.HasWarning("true :  1.52 : 1.52"));
}

// The check made at start only logs a difference. The popup appears only for a check asked for
// through Call_PlayStoreVersionCheck, with the same page and the same versions.
TEST_F(StoreCheckScene, ADifferentVersionIsLoggedAndOnlyTheSecondCheckShowsThePopup) {
    LogCapture log;
    {
        LoopbackServer server(HttpAnswer(200, Page("1.60")));
        Build(server.url());
        ASSERT_TRUE(StepUntil([&] { return log.HasWarning("false :  1.60 : 1.52"); }));
        EXPECT_FALSE(mgr->isSamePlayStoreVersion);
        EXPECT_EQ(popupParent->children().size(), 0u);
    }
    LoopbackServer server(HttpAnswer(200, Page("1.60")));
    // The first server is gone with its block and this one has its own address, so the manager
    // needs the new one before it is asked again.
    mgr->url = server.url();
    mgr->Call_PlayStoreVersionCheck();
    ASSERT_TRUE(StepUntil([&] { return popupParent->children().size() > 0; }));
    EXPECT_EQ(popupParent->children().size(), 1u);
    // The suffix shows that a copy was made and the template itself was not moved under the
    // parent.
    EXPECT_EQ(popupParent->children()[0]->name(), "Popup_Update(Clone)");
}

TEST_F(StoreCheckScene, FailuresAreWarningsAndChangeNothing) {
    LogCapture log;
    Build(UnreachableUrl());
    ASSERT_TRUE(StepUntil([&] { return !log.Texts(LogLevel::Warning).empty(); }));
    EXPECT_FALSE(mgr->isSamePlayStoreVersion);
    // The first page has no mark at all; the second has the mark but no closing bracket after it.
    // Both end in the same warning.
    for (const char* page : {"<html>moved</html>", "softwareVersion is 1.52"}) {
        SCOPED_TRACE(page);
        LoopbackServer server(HttpAnswer(200, page));
        mgr->url = server.url();
        // Earlier rounds have left lines in the log, so the wait below must look for growth; a
        // test for any warning would be met before the answer came.
        const size_t before = log.lines.size();
        mgr->Call_PlayStoreVersionCheck();
        ASSERT_TRUE(StepUntil([&] { return log.lines.size() > before; }));
        EXPECT_TRUE(log.HasWarning(
            std::string("[CVersionCheckMgr] the store page shows no version after \"softwareVersion\": ") +
            page));
        EXPECT_FALSE(mgr->isSamePlayStoreVersion);
        EXPECT_EQ(popupParent->children().size(), 0u);
    }
}

TEST_F(StoreCheckScene, AHugePageIsQuotedOnlyByItsFirstBytes) {
    LogCapture log;
    // Six bytes, 1,048,576 times x and seven bytes more make 1,048,589, the size the warning must
    // give although it quotes only the beginning.
    const std::string page = "<html>" + std::string(1 << 20, 'x') + "</html>";
    LoopbackServer server(HttpAnswer(200, page));
    Build(server.url());
    ASSERT_TRUE(StepUntil([&] { return !log.Texts(LogLevel::Warning).empty(); }));
    const std::string expected =
        "[CVersionCheckMgr] the store page shows no version after \"softwareVersion\": " +
        page.substr(0, CVersionCheckMgr::LOGGED_BODY_BYTES) + "... (" + std::to_string(page.size()) +
        " bytes)";
    EXPECT_TRUE(log.HasWarning(expected));
}

TEST_F(StoreCheckScene, TestModeAndAnEmptyAddressMakeNoRequest) {
    LogCapture log;
    Build("", /*testMode=*/true);
    host.Step();
    // Test mode reports the versions as equal without asking anyone, so the flag is true although
    // the address is empty.
    EXPECT_TRUE(mgr->isSamePlayStoreVersion);
    // The manager survives a change of scene, and a second copy would remove itself. The first
    // must therefore be destroyed, and a frame stepped to carry that out, before the next Build
    // can bring up a manager of its own.
    host.world().Destroy(&mgr->gameObject());
    host.Step();
    Build("");
    host.Step();
    EXPECT_FALSE(mgr->isSamePlayStoreVersion);
    EXPECT_TRUE(log.HasInfo("[CVersionCheckMgr] no store page is configured; no version check"));
}

TEST_F(StoreCheckScene, OneManagerOutlivesTheStartSceneAndIsFoundByGetInstance) {
    {
        LogCapture log;
        // Asked before any scene is loaded: with no manager the answer is null together with a
        // warning, not a manager made on demand.
        EXPECT_EQ(CVersionCheckMgr::GetInstance(), nullptr);
        EXPECT_TRUE(log.HasWarning(
            "There needs to be one active CVersionCheckMgr script on a VersionCheckManager in your scene."));
    }
    Build("");
    host.Step();
    // Kept aside because the next Build overwrites mgr with the second copy, which is about to be
    // destroyed.
    CVersionCheckMgr* first = mgr;
    EXPECT_EQ(CVersionCheckMgr::GetInstance(), first);
    // The start scene again, as after a language change: the second copy removes itself.
    Build("");
    // Two frames, enough for the second copy to start, notice the first and be removed.
    host.Step(2);
    EXPECT_EQ(CVersionCheckMgr::GetInstance(), first);
    std::vector<GameObject*> managers;
    // Counts by name over the root objects and skips those already marked for destruction, so a
    // leftover second copy would be found even though GetInstance does not return it.
    for (auto& root : host.world().roots())
        if (root->name() == "VersionCheckManager" && !root->IsDestroyPending())
            managers.push_back(root.get());
    EXPECT_EQ(managers.size(), 1u);
}

// --- the start-up -----------------------------------------------------------------------------

TEST(StartUp, TheStartSceneSettlesTheLanguageAndOpensTheGameOnceTheTextsAreReady) {
    // Korean is set so that the stored System_Language can be traced back to the system's language
    // and not to a default.
    HeadlessHost::Config config;
    config.systemLanguage = "Korean";
    HeadlessHost host(config);
    // Uses the game's real scenes, unlike the tests below, so the wiring of the start scene is
    // covered too.
    RegisterGameScenes(host.world());
    host.Load("start");
    EXPECT_EQ(host.world().activeSceneName(), "start");
    // A single frame has to be enough to settle the language, load the texts and change to "main";
    // right after loading, "start" is still active.
    host.Step();
    EXPECT_EQ(host.store().GetString("System_Language"), "Korean");
    ASSERT_NE(LocalizationManager::instance, nullptr);
    EXPECT_TRUE(LocalizationManager::instance->IsReady());
    EXPECT_EQ(host.world().activeSceneName(), "main");
    // An unknown key yields missingTextString, so any other answer proves that the texts were
    // really loaded.
    EXPECT_NE(LocalizationManager::instance->GetLocalizedValue("GAME_TITLE"),
              LocalizationManager::instance->missingTextString);
    // The store page check came along and made no request: no address is configured.
    EXPECT_NE(CVersionCheckMgr::GetInstance(), nullptr);
}

// The panel is left active on purpose: even then a single frame leads to "main". After that frame
// the panel is not touched, since it went with the boot scene.
TEST(StartUp, TheUpdatePanelIsHiddenAndTheGameNeverWaitsForIt) {
    HeadlessHost host;
    GameObject* panel = nullptr;
    host.world().RegisterScene("main", [](World& w) { w.CreateObject("MainMarker"); });
    host.world().RegisterScene("boot", [&](World& w) {
        w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
        panel = w.CreateObject("Panel_NewUpdate");
        w.CreateObject("StartUp")->AddComponent<StartUp>()->_panel_NewUpdate = panel;
    });
    host.Load("boot");
    ASSERT_TRUE(panel->activeSelf());
    host.Step();
    EXPECT_EQ(host.world().activeSceneName(), "main");
    // The marker exists only in "main", so finding it shows that the scene was built and not just
    // named as active.
    EXPECT_NE(host.world().Find("MainMarker"), nullptr);
}

// No text can ever become ready here. StartUp must log an error and go on in the same frame
// instead of waiting for a manager that will not come.
TEST(StartUp, WithoutALocalizationManagerTheGameStillOpens) {
    LogCapture log;
    HeadlessHost host;
    host.world().RegisterScene("main", [](World& w) { w.CreateObject("MainMarker"); });
    host.world().RegisterScene("boot", [](World& w) { w.CreateObject("StartUp")->AddComponent<StartUp>(); });
    host.Load("boot");
    host.Step();
    EXPECT_EQ(host.world().activeSceneName(), "main");
    EXPECT_TRUE(log.Has("[StartUp] CO_LoadTextFile() no localization manager; opening the game without texts",
                        LogLevel::Error));
}

}  // namespace
}  // namespace nc
