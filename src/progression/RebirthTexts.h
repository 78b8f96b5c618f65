// What the rebirth button, the rebirth box and the statistics box share: their localized texts,
// fonts and the marks that a bonus has reached its maximum.
#pragma once

#include <string>
#include <string_view>

#include "services/LocalizedLookup.h"

namespace nc {

class TextLabel;

namespace rebirth_text {

enum class Font { Normal, Dynamic };
// Sets the label's text and font; a missing label is left out.
void Set(TextLabel* label, const std::string& text, Font font);
void ShowMark(TextLabel* mark, bool shown);

}  // namespace rebirth_text
}  // namespace nc
