// Store problems reach the player in the game's own dialogue, once each, in their language; a
// damaged store is offered its newest backup, and yes brings the saved game back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "economy/Click.h"
#include "flow/AlertViewController.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/SqlitePrefStore.h"
#include "platform/Widgets.h"
#include "support/MainGame.h"

namespace nc {
namespace {

namespace fs = std::filesystem;

// A memory store that storage problems can be handed to, as a failing disk would.
struct TroubledStore : MemoryPrefStore {
    void Fail(StoreProblem::Kind kind) { AddProblem(kind, "/data/prefs.db", "test"); }
};

HeadlessHost::Config WithStore(IPrefStore* store, const char* language = "English") {
    HeadlessHost::Config c;
    c.store = store;
    c.systemLanguage = language;
    return c;
}

// The dialogue on screen (a copy of the template), or null.
AlertViewController* Dialogue(HeadlessHost& host) {
    GameObject* o = host.world().Find(std::string(AlertViewController::kTemplateName) + "(Clone)");
    return o ? o->GetComponent<AlertViewController>() : nullptr;
}

TEST(StoreNotice, EachProblemIsShownOnceInTheGamesDialogue) {
    Log::SetTerminalOutput(false);
    TroubledStore store;
    store.Fail(StoreProblem::Kind::CannotOpen);
    HeadlessHost host(WithStore(&store, "German"));
    ASSERT_TRUE(OpenMainScene(host));
    host.Step();
    AlertViewController* alert = Dialogue(host);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleLabel->text, "Spielstand");
    EXPECT_EQ(
        alert->messageLabel->text,
        "Dein Spielstand lässt sich nicht öffnen. Dein Fortschritt bleibt nur bis zum Beenden erhalten.");
    alert->OnPressOKButton();
    host.Step(3);
    EXPECT_EQ(Dialogue(host), nullptr) << "a problem is shown once";
    // A later problem, and the same kind again (which the store does not note twice).
    store.Fail(StoreProblem::Kind::DiskFull);
    store.Fail(StoreProblem::Kind::DiskFull);
    host.Step();
    alert = Dialogue(host);
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->messageLabel->text.find("Der Speicher ist voll"), std::string::npos);
    alert->OnPressOKButton();
    host.Step(3);
    EXPECT_EQ(Dialogue(host), nullptr);
    // Asking to quit a run whose progress cannot be saved says so again.
    host.PressBack();
    host.Step();
    alert = Dialogue(host);
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->messageLabel->text.find("Dein Spielstand lässt sich nicht öffnen"), std::string::npos);
    Log::SetTerminalOutput(true);
}

TEST(StoreNotice, ADamagedStoreIsOfferedItsBackupAndYesBringsTheGameBack) {
    Log::SetTerminalOutput(false);
    const fs::path dir = fs::temp_directory_path() / ("nc-notice-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    {
        auto store = SqlitePrefStore::Open(path);
        store->SetInt("Gem", 777);
        ASSERT_TRUE(store->Save());
        ASSERT_TRUE(store->Backup());
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(4096, 'x');
    }
    auto store = SqlitePrefStore::Open(path);
    ASSERT_FALSE(store->MovedAsidePath().empty());
    HeadlessHost host(WithStore(store.get()));
    ASSERT_TRUE(OpenMainScene(host));
    host.Step();
    AlertViewController* alert = Dialogue(host);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->messageLabel->text,
              "Your saved game was damaged and has been put aside. Restore the latest backup?");
    EXPECT_EQ(alert->okButtonLabel->text, "Yes");
    EXPECT_EQ(alert->cancelButtonLabel->text, "No");
    EXPECT_NE(host.Get<Click>("Click")->_gem, 777);
    alert->OnPressOKButton();
    host.Step(3);
    EXPECT_EQ(host.Get<Click>("Click")->_gem, 777) << "the game reloaded from the backup";
    EXPECT_EQ(store->GetInt("Gem"), 777);
    // The restore is confirmed in its own dialogue.
    alert = Dialogue(host);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->messageLabel->text, "The latest backup of your saved game has been restored.");
    host.Quit();
    fs::remove_all(dir);
    Log::SetTerminalOutput(true);
}

}  // namespace
}  // namespace nc
