/*
 * Holds a choice of language in _select_Index until it is confirmed. Opening the window sets the
 * index from the stored preference, a button press moves it together with the highlight, and
 * OnButton_OK compares it with the preference again. If the two differ, a valid choice is stored,
 * the game is saved and the restart follows. The buttons in the holder must stand in the order of
 * kLanguages, as one index serves both.
 */
#include "flow/LanguageWindow.h"
#include "flow/StartUp.h"

#include <string>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {

TextLabel* EntryLabel(GameObject* holder, int index) {
    if (!holder || index < 0 || index >= static_cast<int>(holder->children().size())) return nullptr;
    return holder->children()[static_cast<size_t>(index)]->GetComponentInChildren<TextLabel>(true);
}

Image* EntryImage(GameObject* holder, int index) {
    if (!holder || index < 0 || index >= static_cast<int>(holder->children().size())) return nullptr;
    return holder->children()[static_cast<size_t>(index)]->GetComponent<Image>();
}

}  // namespace

int LanguageWindow::IndexOf(std::string_view systemLanguage) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i] == systemLanguage) return static_cast<int>(i);
    return -1;
}

void LanguageWindow::OnEnable() {
    _select_Index = IndexOf(Prefs::GetString(PrefKeys::System_Language));
    Log::Info("index = " + std::to_string(_select_Index));
    // A stored value outside the list gives -1 and leaves the buttons as they were.
    if (_select_Index != -1) Highlight(_select_Index);
}

void LanguageWindow::Highlight(int index) {
    const int n = _item_Holder ? static_cast<int>(_item_Holder->children().size()) : 0;
    // The pictures are taken once, before any button is lit; taken later, the lit picture would be
    // kept as one entry's own.
    if (_plainSprites.empty())
        for (int i = 0; i < n; ++i) {
            const Image* image = EntryImage(_item_Holder, i);
            // An entry without an Image still gets an empty string, so that positions here stay
            // equal to button indexes.
            _plainSprites.push_back(image ? image->sprite : std::string());
        }
    for (int i = 0; i < n; ++i) {
        if (TextLabel* label = EntryLabel(_item_Holder, i))
            label->color = i == index ? kSelectedColor : kNormalColor;
        Image* image = EntryImage(_item_Holder, i);
        if (image && static_cast<size_t>(i) < _plainSprites.size())
            image->sprite = i == index ? std::string(kSelectedSprite) : _plainSprites[static_cast<size_t>(i)];
    }
}

void LanguageWindow::OnButton_SelectLanguage(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguages.size())) {
        Log::Warning("[LanguageWindow] OnButton_SelectLanguage() no language " + std::to_string(index));
        return;
    }
    _select_Index = index;
    Highlight(index);
}

void LanguageWindow::OnButton_OK() {
    const int current = IndexOf(Prefs::GetString(PrefKeys::System_Language));
    // With "Russian" stored, current is 3, and confirming 3 only closes the window. The same
    // happens when both are -1.
    if (_select_Index == current) {
        gameObject().SetActive(false);
        return;
    }
    if (_select_Index >= 0 && _select_Index < static_cast<int>(kLanguages.size()))
        Prefs::SetString(PrefKeys::System_Language, kLanguages[static_cast<size_t>(_select_Index)]);
    // The restart drops the main scene and the play-time counter with what they hold in memory;
    // keep it first, or the gold and play time since the last save would be lost.
    GameRecord::Instance().Save();
    gameObject().SetActive(false);
    RestartFromStartScene(world());
}

}  // namespace nc
