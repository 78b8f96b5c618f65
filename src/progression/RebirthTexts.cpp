/*
 * Writes label texts with the font chosen by the caller, and shows or hides marks.
 */
#include "progression/RebirthTexts.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "services/LocalizedLookup.h"

namespace nc::rebirth_text {

void Set(TextLabel* label, const std::string& text, Font font) {
    if (!label) return;
    label->text = text;
    SetFont(label,
            font == Font::Normal ? &LocalizationManager::GetFont : &LocalizationManager::GetFont_Dynamic);
}

void ShowMark(TextLabel* mark, bool shown) {
    if (!mark) return;
    mark->gameObject().SetActive(shown);
    // A hidden mark needs no font; it gets the current one each time it is shown.
    if (shown) SetFont(mark, &LocalizationManager::GetFont_Dynamic);
}

}  // namespace nc::rebirth_text
