// The language window: English, Simplified Chinese, Traditional Chinese and Russian. The chosen
// language is stored in "System_Language" and the game restarts from its start scene, so that
// every text is read afresh in the new language.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class GameObject;

class LanguageWindow : public ComponentOf<LanguageWindow> {
public:
    // "System_Language" of each entry, in the order of the buttons.
    static constexpr std::array<std::string_view, 4> kLanguages{"English", "ChineseSimplified",
                                                                "ChineseTraditional", "Russian"};
    static constexpr Color kSelectedColor{0, 1, 0, 1};
    static constexpr Color kNormalColor{1, 1, 1, 1};
    // The chosen entry's whole button shows this picture (lit, with a tick); the others keep
    // the one they were built with.
    static constexpr std::string_view kSelectedSprite = "ui/button_chosen";

    // Scene values.
    GameObject* _item_Holder = nullptr;  // the four language buttons, each with a label
    int _select_Index = -1;

    void OnButton_SelectLanguage(int index);
    void OnButton_OK();

    // The entry of a "System_Language" value, or -1.
    static int IndexOf(std::string_view systemLanguage);

    // Each time the window is shown.
    void OnEnable() override;

private:
    // The label of entry i green and every other white; entry i's button lit.
    void Highlight(int index);
    // Each entry's own button picture, taken before the first highlight.
    std::vector<std::string> _plainSprites;
};

}  // namespace nc
