// An icon and a one-line text beside it (an amount), centred together on the line's middle with a
// gap between them, whatever the length of the text. The text's width is estimated from its
// characters, as the headless host draws no text: close enough for the short amounts such a line
// shows (digits, separators, unit letters).
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace nc {

class TextLabel;
class UIRect;

class IconTextLine : public ComponentOf<IconTextLine> {
public:
    // Scene values: both children of the line's object; the label is left-aligned.
    UIRect* icon = nullptr;
    TextLabel* label = nullptr;
    float gap = 0.12f;  // world units between the icon and the text

    // The width a text of this line height takes in the game's Latin font, estimated.
    static float EstimateWidth(std::string_view text, float lineHeight);

    void OnEnable() override;
    void LateUpdate(float deltaSeconds) override;

private:
    void Layout();
    std::string _laidOut;  // the text the line was last laid out for
    bool _haveLayout = false;
};

}  // namespace nc
