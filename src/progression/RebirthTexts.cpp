#include "progression/RebirthTexts.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"

namespace nc::rebirth_text {

void Set(TextLabel* label, const std::string& text, Font font) {
    if (!label) return;
    label->text = text;
    if (LocalizationManager* loc = LocalizationManager::instance)
        label->fontId = font == Font::Normal ? loc->GetFont() : loc->GetFont_Dynamic();
}

void ShowMark(TextLabel* mark, bool shown) {
    if (!mark) return;
    mark->gameObject().SetActive(shown);
    if (LocalizationManager* loc = LocalizationManager::instance; loc && shown)
        mark->fontId = loc->GetFont_Dynamic();
}

}  // namespace nc::rebirth_text
