/*
 * Polls the preference store's problem list each frame and turns the entries past a class-wide
 * counter into alert dialogues. The handle of the open dialogue holds back the next one, so
 * problems wait in the order they were noted. The moved-aside kind alone offers a choice, and its
 * yes button leads to RestoreBackup.
 */
#include "flow/StoreNotice.h"

#include "flow/AlertViewController.h"
#include "flow/GameManager.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"

namespace nc {

const char* StoreNotice::TextKey(StoreProblem::Kind kind) {
    switch (kind) {
        case StoreProblem::Kind::MovedAside:
            return "STORE_MOVED_ASIDE";
        case StoreProblem::Kind::CannotOpen:
            return "STORE_CANNOT_OPEN";
        case StoreProblem::Kind::DiskFull:
            return "STORE_DISK_FULL";
        case StoreProblem::Kind::FlushFailed:
            return "STORE_FLUSH_FAILED";
        case StoreProblem::Kind::Restored:
            return "STORE_RESTORED";
    }
    return "STORE_FLUSH_FAILED";
}

std::string StoreNotice::Text(std::string_view key) const {
    if (LocalizationManager* loc = LocalizationManager::instance) return loc->GetLocalizedValue(key);
    return std::string(key);
}

void StoreNotice::Update(float) {
    // Per frame this is one size comparison; a dialogue is made only when a problem is new.
    const IPrefStore& store = Prefs::Store();
    // Another store (or a new one in the same place) starts its own count.
    if (s_store != &store || store.Problems().size() < s_shown) {
        s_store = &store;
        s_shown = 0;
    }
    const std::vector<StoreProblem>& problems = store.Problems();
    // With three problems and s_shown at 1, problems[1] waits here until the open dialogue is
    // gone.
    if (s_shown >= problems.size() || _dialogue.Get()) return;
    // The counter moves before Show runs, so a problem whose dialogue cannot be made is not tried
    // again every frame.
    Show(problems[s_shown++]);
}

void StoreNotice::Show(const StoreProblem& problem) {
    AlertViewOptions options;
    if (problem.kind == StoreProblem::Kind::MovedAside) {
        options.okButtonTitle = Text("UI_BUTTON_YES");
        options.okButtonDelegate = [this] { RestoreBackup(); };
        options.cancelButtonTitle = Text("UI_BUTTON_NO");
    } else {
        options.okButtonTitle = Text("UI_BUTTON_OK");
    }
    if (AlertViewController* alert =
            AlertViewController::Show(Text("STORE_PROBLEM_TITLE"), Text(TextKey(problem.kind)), options))
        _dialogue = alert->gameObject().handle();
}

// Shows the first match only and leaves s_shown alone, since this repeats a problem outside
// Update's count.
void StoreNotice::RemindAtQuit() {
    if (_dialogue.Get()) return;
    for (const StoreProblem& problem : Prefs::Store().Problems())
        if (problem.kind == StoreProblem::Kind::CannotOpen) {
            Show(problem);
            return;
        }
}

void StoreNotice::RestoreBackup() {
    std::string said;
    if (!Prefs::Store().RestoreNewestBackup(said)) {
        Log::Warning("[StoreNotice] RestoreBackup() " + said);
        // If the next dialogue cannot be made, an empty handle lets Update go on; the answered
        // offer's handle could hold it back.
        _dialogue = {};
        if (AlertViewController* alert =
                AlertViewController::Show(Text("STORE_PROBLEM_TITLE"), Text("STORE_NO_BACKUP"),
                                          AlertViewOptions{std::nullopt, {}, Text("UI_BUTTON_OK"), {}}))
            _dialogue = alert->gameObject().handle();
        return;
    }
    Log::Warning("[StoreNotice] RestoreBackup() " + said);
    if (GameObject* o = world().Find("Game Manager"))
        if (auto* manager = o->GetComponent<GameManager>()) manager->LoadData_All();
}

}  // namespace nc
