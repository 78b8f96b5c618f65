// Texts and fonts through the running localization manager, for the components that fill their
// labels themselves.
#pragma once

#include <string>
#include <string_view>

#include "services/LocalizationManager.h"

namespace nc {

class TextLabel;

// The localized text of key; the key itself when no localization manager runs (a part built
// on its own in a test).
std::string Localized(std::string_view key);

// Sets the label's font to the manager's font of one role (&LocalizationManager::GetFont or
// GetFont_Dynamic); a missing label or manager leaves it as it is.
void SetFont(TextLabel* label, const std::string& (LocalizationManager::*font)() const);

}  // namespace nc
