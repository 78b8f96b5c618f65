#include "services/LocalizedText.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"

namespace nc {

// Awake runs once, when the object is first active: the label reads its text then and only then.
void LocalizedText::Awake() {
    auto* label = gameObject().GetComponent<TextLabel>();
    if (!label) {
        Log::Warning("[LocalizedText] Awake() no text label on '" + gameObject().name() + "' for key " + key);
        return;
    }
    const LocalizationManager* manager = LocalizationManager::instance;
    if (!manager) {
        Log::Warning("[LocalizedText] Awake() no localization manager for key " + key);
        label->text = std::string(LocalizationManager::MISSING_TEXT);
        return;
    }
    label->text = manager->GetLocalizedValue(key);
    label->fontId = manager->GetFont_Dynamic();
}

}  // namespace nc
