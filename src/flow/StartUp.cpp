#include "flow/StartUp.h"

#include "core/PlayTimeManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "services/LanguageChoice.h"
#include "services/LocalizationManager.h"

namespace nc {

void RestartFromStartScene(World& world) {
    if (LocalizationManager* loc = LocalizationManager::instance) world.Destroy(&loc->gameObject());
    if (PlayTimeManager* playTime = PlayTimeManager::Instance) world.Destroy(&playTime->gameObject());
    world.LoadScene(kStartSceneName);
}

void StartUp::Start() {
    if (_panel_NewUpdate) _panel_NewUpdate->SetActive(false);
    if (LocalizationManager* loc = LocalizationManager::instance)
        loc->LoadLocalizedText(ChooseLanguageFile(Prefs::Store(), world().application().systemLanguage));
    StartCoroutine(CO_LoadTextFile());
}

Routine StartUp::CO_LoadTextFile() {
    while (true) {
        LocalizationManager* loc = LocalizationManager::instance;
        if (!loc) {
            // Without a manager no texts will ever be ready; the game goes on and shows the
            // missing-text string rather than stay on the loading screen.
            Log::Error("[StartUp] CO_LoadTextFile() no localization manager; opening the game without texts");
            world().LoadScene(MAIN_SCENE);
            co_return;
        }
        if (loc->IsReady()) {
            world().LoadScene(MAIN_SCENE);
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace nc
