/*
 * Plays a showing as one coroutine and two tweens, whose handles are kept so that a new showing or
 * Hide can stop them first. SetPosition only stores a place, which takes effect at the next Show
 * or ShowHeld. Show leads to a timed run that hides the box itself, while ShowHeld starts no
 * coroutine or tween.
 */
#include "flow/MessageBox.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"

namespace nc {

namespace {
constexpr float kPopSeconds = 0.2f;
constexpr float kSmallScale = 0.1f;
constexpr float kDriftSeconds = 2.0f;
constexpr Vector3 kDrift{0, 0.5f, 0};
}  // namespace

void MessageBox::SetText(const std::string& text) {
    if (!_text_Msg) return;
    _text_Msg->text = text;
    if (LocalizationManager* loc = LocalizationManager::instance) _text_Msg->fontId = loc->GetFont_Dynamic();
}

void MessageBox::SetPosition(Vector3 pos) {
    _pos = pos;
}

bool MessageBox::IsShown() const {
    return gameObject().activeSelf();
}

void MessageBox::StopShowing() {
    if (!IsShown()) return;
    StopCoroutine(_routine);
    _scale.Kill();
    _move.Kill();
}

void MessageBox::Show(float delay) {
    StopShowing();
    _delay = delay;
    gameObject().SetActive(true);
    _routine = StartCoroutine(CO_ShowMsgBox());
}

void MessageBox::ShowHeld() {
    StopShowing();
    GameObject& box = gameObject();
    box.SetActive(true);
    box.transform().SetPosition(_pos);
    // A pop or shrink cut short may have left the box at part size.
    box.transform().SetLocalScale({1, 1, 1});
}

void MessageBox::Hide() {
    StopShowing();
    gameObject().SetActive(false);
}

Routine MessageBox::CO_ShowMsgBox() {
    GameObject& box = gameObject();
    // Placed afresh on each run, as the last drift moved the box.
    box.transform().SetPosition(_pos);
    box.transform().SetLocalScale({kSmallScale, kSmallScale, kSmallScale});
    _scale = Tween::ScaleTo(box, 1.0f, kPopSeconds).SetEase(Ease::Linear);
    // A world delta, so the drift is the same however the canvas is scaled.
    _move = Tween::MoveTo(box, kDrift, kDriftSeconds).SetRelative().SetEase(Ease::Linear);
    // The wait counts from the start of the pop: with a delay of 2 the box starts shrinking at 2.0
    // s and is hidden at 2.2 s.
    co_await WaitSeconds(_delay);
    _scale = Tween::ScaleTo(box, kSmallScale, kPopSeconds).SetEase(Ease::Linear);
    co_await WaitSeconds(kPopSeconds);
    box.SetActive(false);
}

}  // namespace nc
