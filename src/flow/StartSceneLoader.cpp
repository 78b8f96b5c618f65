/*
 * A single coroutine requests the texts, polls once a frame until they are ready and then changes
 * scene; with no localization manager it changes scene at once.
 */
#include "flow/StartSceneLoader.h"

#include "platform/Prefs.h"
#include "platform/World.h"
#include "services/LanguageChoice.h"
#include "services/LocalizationManager.h"

namespace nc {

void StartSceneLoader::Start() { StartCoroutine(CO_Load()); }

Routine StartSceneLoader::CO_Load() {
    LocalizationManager* loc = LocalizationManager::instance;
    if (loc) {
        loc->LoadLocalizedText(ChooseLanguageFile(Prefs::Store(), world().application().systemLanguage));
        while (!loc->IsReady()) co_await NextFrame();
    }
    world().LoadScene(_nextScene);
}

}  // namespace nc
