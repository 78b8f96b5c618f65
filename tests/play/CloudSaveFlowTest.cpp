// The cloud save played through the real main scene and the settings window:
// the save and load boxes through their states, the sign-in path, every failure
// closing its box with an alert, the loaded game surviving until the restart
// and showing after it, the developer mode, the clipboard and the undo of a
// load.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameRecord.h"
#include "economy/Click.h"
#include "flow/EscapeGame.h"
#include "flow/MessageBox.h"
#include "flow/MessageBox_Cloud.h"
#include "flow/UIManager.h"
#include "online/CloudManager.h"
#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "platform/RecordBackups.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Copies the characters as they are, with no terminator, so a test can write a cloud payload as
// readable text. Bytes that are not valid text are given as a plain list instead.
std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Plays one game on a headless host. The store and the backups are declared before the host
// because it works on pointers to them, and because they must outlast it when a test ends one host
// and starts another.
struct CloudSaveFlow : ::testing::Test {
    MemoryPrefStore store;
    MemoryRecordBackups backups;
    std::unique_ptr<HeadlessHost> host;

    // Installed before a host exists, so the backup made by a load lands in memory where the test
    // can read it.
    CloudSaveFlow() { RecordBackups::Install(&backups); }
    // The order matters: the game quits while its world still stands, then the host goes, and only
    // then is the pointer to the backups withdrawn, before that member is destroyed. The host is
    // null when a test has already dropped it.
    ~CloudSaveFlow() override {
        if (host) host->Quit();
        host.reset();
        RecordBackups::Install(nullptr);
    }

    // The store is filled before the scene opens, so the game starts with 5000 gold and 70 gems,
    // the numbers the tests look for later. A second call resets these three keys but keeps the
    // rest of the store.
    void Start(bool offlineTest = false) {
        store.SetString("Coin", "5000");
        store.SetInt("Gem", 70);
        store.SetInt("TutorialStep", 99);
        HeadlessHost::Config config;
        config.store = &store;
        host = std::make_unique<HeadlessHost>(config);
        CommandLine flags;
        if (offlineTest) flags.extra["cloud-test"] = "";
        ASSERT_TRUE(OpenMainScene(*host, &flags));
        // Set once the scene is open, so most tests begin past the sign-in. The sign-in tests turn
        // it off again after Start().
        services().signedIn = true;
    }
    // These helpers look their objects up on each call instead of keeping them, because a load
    // restarts the scene and the boxes of the old one are gone after it.
    World& world() { return host->world(); }
    FakeGameServices& services() { return host->gameServices(); }
    UIManager& ui() { return *host->Get<UIManager>("UI Manager"); }
    CloudManager& cloud() { return *CloudManager::Instance(world()); }
    MessageBox_Cloud& saveBox() { return *ui()._msgBox_CloudSave; }
    MessageBox_Cloud& loadBox() { return *ui()._msgBox_CloudLoad; }
    bool Shown(MessageBox_Cloud& box) { return box.gameObject().activeInHierarchy(); }
    bool BackKeyOn() { return ui()._escapeGame->_IsEnableKey; }
    // Compares the alert's text with the translation of the key, so another alert on screen does
    // not count as this one.
    bool AlertShows(std::string_view key) {
        MessageBox* alert = ui()._msgBox_Alert;
        return alert->IsShown() &&
               alert->_text_Msg->text == LocalizationManager::instance->GetLocalizedValue(key);
    }
    // Shown or hidden.
    GameObject* SignInNotice() {
        // Null when either the canvas or the notice is absent, so callers assert on the result
        // before they read its state.
        GameObject* canvas = world().Find("Canvas");
        Transform* notice = canvas ? canvas->transform().Find("MsgBox_GoogleLogin") : nullptr;
        return notice ? &notice->gameObject() : nullptr;
    }

    // The settings window's button, as a finger presses it.
    void TapSettings(std::string_view button) {
        // The window is opened only when it is hidden, so the helper works from the plain scene
        // and with the settings already open.
        if (!ui()._configWindow->activeInHierarchy()) Tap("Button_Config");
        Tap(button);
    }
    void Tap(std::string_view name) { TapShown(*host, name); }
    // Calls the button directly instead of touching a position, so the visibility check stands in
    // for what a finger could reach. The one frame run afterwards lets the click take effect
    // before the test looks.
    void Press(Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name() << " is hidden";
        button->Click();
        host->Step();
    }
    // A record of this game with other gold and gems, as another device would
    // have saved it.
    std::string OtherDevicesRecord(std::string_view coin, int gem) {
        // Starting from the running game's own record keeps the layout valid; only the two values
        // differ.
        std::string record = cloud().Save_String();
        // Swaps one piece of the record, from its leading semicolon up to the next one. With
        // ";STRING#Coin#5000;INT#Gem#70;" and the coin "42", the stretch ";STRING#Coin#5000"
        // becomes ";STRING#Coin#42" and the gems stay.
        auto replace = [&](std::string_view piece, std::string_view with) {
            const size_t at = record.find(piece);
            ASSERT_NE(at, std::string::npos) << piece;
            // The search starts one past the match because the piece itself begins with a
            // semicolon. If no other follows, the result is npos and replace() stops at the end of
            // the string.
            const size_t end = record.find(';', at + 1);
            record.replace(at, end - at, with);
        };
        replace(";STRING#Coin#", ";STRING#Coin#" + std::string(coin));
        replace(";INT#Gem#", ";INT#Gem#" + std::to_string(gem));
        return record;
    }
};

TEST_F(CloudSaveFlow, SavingCommitsTheRecordThroughTheBoxsStates) {
    Start();
    TapSettings("Button_CloudSave");
    ASSERT_TRUE(Shown(saveBox()));
    // The states seen in these tests: 0 asks, 1 is connecting, 2 is finished with only Ok left to
    // press, and 3 asks whether to take the record that was read.
    EXPECT_EQ(saveBox()._state, 0);

    // Holding the service's answers back keeps the box in its connecting state long enough to be
    // checked. After the release, a few frames carry the request through.
    services().Hold();
    Press(saveBox()._Button_Yes);
    EXPECT_EQ(saveBox()._state, 1);
    EXPECT_TRUE(cloud().isProcessing);
    // The background does not close a box that is connecting.
    cloud().OnButton_Save_BlackScreen();
    EXPECT_TRUE(Shown(saveBox()));
    services().Release();
    host->Step(3);

    EXPECT_EQ(saveBox()._state, 2);
    EXPECT_FALSE(cloud().isProcessing);
    const std::vector<SavedGame> versions = services().Versions(CloudManager::kSaveName);
    ASSERT_EQ(versions.size(), 1u);
    const std::string saved = CloudManager::BytesToString(services().Bytes(CloudManager::kSaveName));
    // rfind() from position 0 can match only at the very start, so this checks that the time is
    // the first piece. The load box takes its date from there.
    EXPECT_EQ(saved.rfind("STRING#Cloud_Save_Time#", 0), 0u);
    EXPECT_NE(saved.find(";STRING#Coin#5000;INT#Gem#70;"), std::string::npos) << saved;
    Press(saveBox()._Button_Ok);
    EXPECT_FALSE(Shown(saveBox()));
}

TEST_F(CloudSaveFlow, ALoadedGameSurvivesUntilTheRestartAndShowsAfterIt) {
    Start();
    services().PutVersion(CloudManager::kSaveName, Bytes(OtherDevicesRecord("123456789", 4321)), 100, 1);
    TapSettings("Button_CloudLoad");
    host->Step(3);  // the open, then the read

    ASSERT_TRUE(Shown(loadBox()));
    EXPECT_EQ(loadBox()._state, 3);
    // The expected date is a fixed text, so the test relies on the host giving the same date on
    // each run.
    EXPECT_EQ(loadBox()._Save_Date->text, "Saved on : 1/1/2026 12:00:00 PM");
    EXPECT_FALSE(BackKeyOn());

    Press(loadBox()._Button_Yes);
    EXPECT_EQ(loadBox()._state, 2);
    EXPECT_FALSE(BackKeyOn());
    // Yes writes the loaded record to the store at once, while the running game still holds 5000
    // gold.
    EXPECT_EQ(store.GetString("Coin"), "123456789");
    EXPECT_EQ(store.GetInt("Gem"), 4321);
    std::string error;
    const std::optional<std::string> kept = backups.Newest(error);
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->find(";STRING#Coin#5000;INT#Gem#70;"), std::string::npos) << "the game as it stood";

    // The old game is still in memory: a minute of play, an autosave and a pause
    // write none of it.
    host->RunFor(61);
    // A pause is one more occasion to save. A single write from memory would put 5000 back over
    // the loaded gold.
    world().SendApplicationPause(true);
    world().SendApplicationPause(false);
    EXPECT_EQ(store.GetString("Coin"), "123456789");

    const int loads = world().sceneLoadCount();
    Press(loadBox()._Button_Ok);
    // The scene name alone would be true before the restart begins, so the load count must also
    // have grown by two: the restart passes through another load before the main scene is up
    // again.
    ASSERT_TRUE(host->RunUntil(
        [&] { return world().sceneLoadCount() >= loads + 2 && world().activeSceneName() == "main"; }, 3.0));
    host->Step(2);
    EXPECT_FALSE(GameRecord::Instance().SavesHeld());
    // Gold may have grown by play since the restart, so it is only bounded from below, while the
    // gems must match exactly.
    EXPECT_GE(host->Get<Click>("Click")->_bigInt_Gold, BigInteger(123456789));
    EXPECT_EQ(host->Get<Click>("Click")->_gem, 4321);
    EXPECT_TRUE(ui()._escapeGame->_IsEnableKey);

    // The developer panel's undo puts the game before the load back.
    std::string said;
    ASSERT_TRUE(cloud().UndoLastLoad(said)) << said;
    ASSERT_TRUE(host->RunUntil([&] { return world().activeSceneName() == "main"; }, 3.0));
    host->Step(2);
    EXPECT_EQ(host->Get<Click>("Click")->_gem, 70);
    EXPECT_FALSE(backups.Newest(error).has_value()) << "the backup was used up";
    // The undo goes back one step only: with the backup used up, a second call reports failure.
    EXPECT_FALSE(cloud().UndoLastLoad(said));
}

TEST_F(CloudSaveFlow, RefusingTheReadRecordChangesNothingAndGivesTheBackKeyBack) {
    Start();
    services().PutVersion(CloudManager::kSaveName, Bytes("INT#Gem#1;INT#Gem#2"), 10, 1);
    TapSettings("Button_CloudLoad");
    host->Step(3);  // the open, then the read
    ASSERT_EQ(loadBox()._state, 3);
    // No "STRING" piece first: the time is empty.
    EXPECT_EQ(loadBox()._Save_Date->text, "Saved on : ");
    Press(loadBox()._Button_No);
    EXPECT_FALSE(Shown(loadBox()));
    EXPECT_TRUE(BackKeyOn());
    // Neither 1 nor 2 reached the store: reading a record only shows it, and writing waits for
    // Yes.
    EXPECT_EQ(store.GetInt("Gem"), 70);
}

TEST_F(CloudSaveFlow, ARecordThatCannotBeLoadedIsRefusedInTheBoxAndTheGameGoesOn) {
    Start();
    // The byte 0xFF never occurs in UTF-8, so this payload cannot be read as text although the
    // rest looks like a record.
    services().PutVersion(CloudManager::kSaveName, {'I', 'N', 'T', '#', 'G', 0xFF, '#', '1'}, 10, 1);
    TapSettings("Button_CloudLoad");
    host->Step(3);  // the open, then the read
    ASSERT_TRUE(Shown(loadBox()));
    // The refusal uses the same state as a finished load, with the reason in place of the date.
    // Pressing Ok must therefore only close the box here, where after a real load it restarts the
    // game.
    EXPECT_EQ(loadBox()._state, 2);
    EXPECT_FALSE(loadBox()._Button_Yes->gameObject().activeSelf());
    EXPECT_NE(loadBox()._Save_Date->text.find("not UTF-8"), std::string::npos) << loadBox()._Save_Date->text;
    const int loads = world().sceneLoadCount();
    Press(loadBox()._Button_Ok);
    host->Step(3);
    EXPECT_FALSE(Shown(loadBox()));
    EXPECT_EQ(world().sceneLoadCount(), loads) << "nothing to restart for";
    EXPECT_TRUE(BackKeyOn());
    EXPECT_EQ(store.GetInt("Gem"), 70);
}

TEST_F(CloudSaveFlow, AnEmptySavedGameClosesTheLoadBox) {
    Start();
    LogCapture log;
    // Nothing was put under the save name, so the load finds no record to ask about.
    TapSettings("Button_CloudLoad");
    host->Step(3);  // the open, then the read
    host->Step(2);
    EXPECT_FALSE(Shown(loadBox()));
    EXPECT_TRUE(BackKeyOn());
    EXPECT_TRUE(log.HasInfo("[CloudManager] ProcessCloudData() - No Data saved to the cloud"));
}

TEST_F(CloudSaveFlow, EveryFailingStepClosesItsBoxWithAnAlert) {
    // One row per step that can fail: which button starts it, which status the service gives, and
    // the warning that must be logged for it.
    struct Case {
        const char* what;
        bool save;
        std::function<void(FakeGameServices&)> fail;
        const char* warning;
    };
    const Case cases[] = {
        {"save: open", true, [](FakeGameServices& s) { s.openStatus = SavedGameStatus::TimeoutError; },
         "[CloudManager] OnFileOpenToSave() Error opening Saved Game "
         "=TimeoutError"},
        {"save: commit", true, [](FakeGameServices& s) { s.commitStatus = SavedGameStatus::InternalError; },
         "[CloudManager] OnGameSave() Error Saving = InternalError"},
        {"load: open", false, [](FakeGameServices& s) { s.openStatus = SavedGameStatus::TimeoutError; },
         "[CloudManager] Error opening Saved GameTimeoutError"},
        {"load: read", false, [](FakeGameServices& s) { s.readStatus = SavedGameStatus::InternalError; },
         "[CloudManager] OnGameLoad() Error Saving = InternalError"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are reset first, since a failure left from the row before would stop this one
        // too early: an open that still times out would keep the commit from being reached.
        services().openStatus = services().readStatus = services().commitStatus = SavedGameStatus::Success;
        c.fail(services());
        LogCapture log;
        if (c.save) {
            // Saving waits for Yes before anything is sent, while loading starts with the button
            // itself.
            cloud().OnButton_Save();
            Press(saveBox()._Button_Yes);
        } else {
            cloud().OnButton_Load();
        }
        host->Step(3);
        EXPECT_TRUE(log.HasWarning(c.warning));
        EXPECT_FALSE(Shown(c.save ? saveBox() : loadBox()));
        // The rows share one game, so a request left marked as running would get the next load
        // refused.
        EXPECT_FALSE(cloud().isProcessing);
        EXPECT_TRUE(BackKeyOn());
        EXPECT_TRUE(AlertShows(CloudManager::kAlertFailed));
        // Every row expects the same alert, so one still showing would satisfy the next row's
        // check by itself.
        host->RunFor(3);  // the alert goes
    }
}

TEST_F(CloudSaveFlow, ALoadAskedForWhileARequestIsInFlightIsRefused) {
    Start();
    services().PutVersion(CloudManager::kSaveName, Bytes(cloud().Save_String()), 10, 1);
    services().Hold();
    cloud().OnButton_Load();
    host->Step();
    ASSERT_TRUE(cloud().isProcessing);
    // Capturing starts after the first load, so the one warning counted below belongs to the
    // second.
    LogCapture log;
    cloud().OnButton_Load();
    host->Step();
    EXPECT_TRUE(AlertShows(CloudManager::kAlertFailed));
    EXPECT_EQ(loadBox()._state, 1) << "the first request still runs";
    EXPECT_EQ(log.Count(LogLevel::Warning, {"in flight"}), 1);
    services().Release();
    host->Step(3);
    EXPECT_EQ(loadBox()._state, 3) << "and ends as it would have";
}

TEST_F(CloudSaveFlow, ASignedOutPlayerSignsInFirstAndTheRequestRunsOrItsBoxCloses) {
    struct Case {
        bool signInSucceeds;
        bool save;
    };
    // Each combination gets a new host, which is why the sign-in calls are counted from one every
    // time.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.save ? "save" : "load") +
                     (c.signInSucceeds ? ", signed in" : ", refused"));
        Start();
        services().signedIn = false;
        services().signInSucceeds = c.signInSucceeds;
        services().PutVersion(CloudManager::kSaveName, Bytes(cloud().Save_String()), 10, 1);
        LogCapture log;
        // Sign-in stays unanswered until the release, which leaves a moment to see the notice.
        services().Hold();
        if (c.save) {
            cloud().OnButton_Save();
            Press(saveBox()._Button_Yes);
        } else {
            cloud().OnButton_Load();
        }
        host->Step();
        ASSERT_NE(SignInNotice(), nullptr);
        EXPECT_TRUE(SignInNotice()->activeSelf()) << "the notice shows while sign-in runs";
        EXPECT_EQ(services().authenticateCalls, 1);
        services().Release();
        host->Step(3);
        EXPECT_FALSE(SignInNotice()->activeSelf());
        MessageBox_Cloud& box = c.save ? saveBox() : loadBox();
        if (c.signInSucceeds) {
            EXPECT_TRUE(log.HasInfo("[CloudManager] Login() Sucess !!"));
            EXPECT_TRUE(Shown(box));
            EXPECT_EQ(box._state, c.save ? 2 : 3);
        } else {
            EXPECT_TRUE(log.HasInfo("[CloudManager] Login() Fail Login !!"));
            EXPECT_FALSE(Shown(box));
            EXPECT_TRUE(AlertShows(CloudManager::kAlertSignInFailed));
            EXPECT_TRUE(BackKeyOn());
            // The player tries again and the platform lets them in this time.
            services().signInSucceeds = true;
            if (c.save) {
                cloud().OnButton_Save();
                Press(saveBox()._Button_Yes);
            } else {
                cloud().OnButton_Load();
            }
            host->Step(4);
            // The refusal is not remembered: the second try asks the platform again.
            EXPECT_EQ(services().authenticateCalls, 2);
            EXPECT_EQ(box._state, c.save ? 2 : 3);
        }
        // The old host must be gone before Start() runs again, because the new one is built before
        // it replaces the pointer and both would then share one store.
        host->Quit();
        host.reset();
    }
}

TEST_F(CloudSaveFlow, TheSignInNoticeGoesAfterTenSecondsWhenSignInDoesNotAnswer) {
    Start();
    services().signedIn = false;
    // Never released, so only the time limit can take the notice away. The checks fall on either
    // side of it, at 9.5 and 10.5 seconds.
    services().Hold();
    cloud().OnButton_Load();
    ASSERT_NE(SignInNotice(), nullptr);
    host->RunFor(9.5);
    EXPECT_TRUE(SignInNotice()->activeSelf());
    host->RunFor(1.0);
    EXPECT_FALSE(SignInNotice()->activeSelf());
}

TEST_F(CloudSaveFlow, TheDeveloperModeKeepsTheRecordInTheLocalStore) {
    Start(true);
    cloud().OnButton_Save();
    Press(saveBox()._Button_Yes);
    host->Step(2);
    EXPECT_EQ(saveBox()._state, 2);
    const std::string kept = store.GetString(CloudManager::kTestSaveKey);
    EXPECT_NE(kept.find(";INT#Gem#70;"), std::string::npos);
    EXPECT_EQ(services().Versions(CloudManager::kSaveName).size(), 0u) << "the cloud is not asked";
    Press(saveBox()._Button_Ok);

    store.SetString(CloudManager::kTestSaveKey, OtherDevicesRecord("42", 9));
    cloud().OnButton_Load();
    // A load in this mode waits about a second: after 0.9 seconds it is still connecting, and
    // after 1.1 it asks.
    host->RunFor(0.9);
    EXPECT_EQ(loadBox()._state, 1);
    host->RunFor(0.2);
    ASSERT_EQ(loadBox()._state, 3);
    EXPECT_EQ(loadBox()._Save_Date->text, "1/1/2026 12:00:00 PM") << "the time alone";
    Press(loadBox()._Button_Yes);
    EXPECT_EQ(store.GetInt("Gem"), 9);

    // With nothing kept, the load box closes.
    Press(loadBox()._Button_Ok);
    // Ok restarts the game, so the scene gets time to come back before the next load is asked for.
    host->RunFor(3);
    store.SetString(CloudManager::kTestSaveKey, "");
    cloud().OnButton_Load();
    host->RunFor(1.1);
    EXPECT_FALSE(Shown(loadBox()));
}

TEST_F(CloudSaveFlow, TheClipboardCarriesTheRecordOutAndIn) {
    Start();
    TapSettings("Button_CopySave");
    const std::string copied = world().application().GetClipboardText();
    EXPECT_EQ(copied.rfind("STRING#Cloud_Save_Time#", 0), 0u);
    EXPECT_TRUE(AlertShows(CloudManager::kAlertCopied));

    // Blanks and line breaks alone count as an empty clipboard.
    world().application().SetClipboardText("  \n");
    cloud().OnButton_PasteFromClipboard();
    host->Step();
    EXPECT_TRUE(AlertShows(CloudManager::kAlertClipboardEmpty));
    EXPECT_FALSE(Shown(loadBox()));

    // A pasted record goes through the same question as a cloud one; the line
    // break around it (a text editor's) does not matter.
    world().application().SetClipboardText(OtherDevicesRecord("777", 5) + "\n");
    cloud().OnButton_PasteFromClipboard();
    host->Step();
    // One frame is enough here, since no cloud request has to be opened or read.
    ASSERT_EQ(loadBox()._state, 3);
    Press(loadBox()._Button_Yes);
    EXPECT_EQ(store.GetInt("Gem"), 5);
    EXPECT_EQ(store.GetString("Coin"), "777");
}

}  // namespace
}  // namespace nc
