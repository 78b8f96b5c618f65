// The floating message box: pops up at its place, drifts upwards for a while and shrinks away.
// The UI manager's short warnings, the tutorial's hints and the sign-in notice use it.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace nc {

class TextLabel;

class MessageBox : public ComponentOf<MessageBox> {
public:
    TextLabel* _text_Msg = nullptr;
    TweenHandle _scale;
    TweenHandle _move;
    float _delay = 2.0f;     // seconds the box stays up
    Vector3 _pos{0, -1, 0};  // world position the box is placed at when shown

    // The label shows the text in the language's dynamic font.
    void SetText(const std::string& text);
    void SetPosition(Vector3 pos);
    // Shows the box for `delay` seconds; a box already up starts over from its pop.
    void Show(float delay);
    // Shows the box at its place, full size and still, until Hide: a notice that lasts as long
    // as what it tells of (a sign-in), not a set time.
    void ShowHeld();
    void Hide();

    bool IsShown() const;

private:
    void StopShowing();
    Routine CO_ShowMsgBox();
    RoutineHandle _routine;
};

}  // namespace nc
