/*
 * Reads LocalizationManager::instance afresh on each call and caches nothing, so a text or font
 * fetched before the manager exists is not corrected later by these helpers.
 */
#include "services/LocalizedLookup.h"

#include "platform/Widgets.h"

namespace nc {

std::string Localized(std::string_view key) {
    const LocalizationManager* loc = LocalizationManager::instance;
    return loc ? loc->GetLocalizedValue(key) : std::string(key);
}

void SetFont(TextLabel* label, const std::string& (LocalizationManager::*font)() const) {
    if (!label) return;
    if (const LocalizationManager* loc = LocalizationManager::instance) label->fontId = (loc->*font)();
}

}  // namespace nc
