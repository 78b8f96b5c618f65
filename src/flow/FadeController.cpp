/*
 * Splits a fade into a request and its drawing: FadeOut and FadeIn only set the state, and
 * LateUpdate advances and draws it each frame until _isFinished. FadeOutIn uses both from a
 * coroutine, and while _isFadeOutIn is set only that coroutine may end the fade.
 */
#include "flow/FadeController.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {
constexpr float kOutInFadeOutSeconds = 1.0f;
// Each wait is counted from the start of its fade: 1.2 s is 1 s of covering and 0.2 s covered, and
// the 1 s tail is 0.5 s of clearing and 0.5 s clear.
constexpr float kOutInHoldSeconds = 1.2f;
constexpr float kOutInFadeInSeconds = 0.5f;
constexpr float kOutInTailSeconds = 1.0f;
}  // namespace

void FadeController::Awake() {
    _overlay = gameObject().GetComponent<Image>();
    if (!_overlay) _overlay = gameObject().AddComponent<Image>();
    _overlay->sprite = _fadeTexture;
    _overlay->SetEnabled(false);
    UIRect* rect = EnsureRect(gameObject(), {1, 1});
    rect->raycastTarget = false;
}

void FadeController::Start() {
    // Ends a fade requested earlier, so requests must come after Start.
    _isFinished = true;
}

void FadeController::FadeOut(float delayTime) {
    _alphaValue = 0.0f;
    _fadeTime = delayTime;
    _isFadeOut = true;
    _isFadeIn = false;
    _isFinished = false;
}

void FadeController::FadeIn(float delayTime) {
    _alphaValue = 1.0f;
    _fadeTime = delayTime;
    _isFadeIn = true;
    _isFadeOut = false;
    _isFinished = false;
}

void FadeController::FadeOutIn() {
    StartCoroutine(Wait_FadeOutIn());
}

Routine FadeController::Wait_FadeOutIn() {
    _isFinished = false;
    _isFadeOutIn = true;
    FadeOut(kOutInFadeOutSeconds);
    co_await WaitSeconds(kOutInHoldSeconds);
    FadeIn(kOutInFadeInSeconds);
    co_await WaitSeconds(kOutInTailSeconds);
    _isFinished = true;
    _isFadeOutIn = false;
}

void FadeController::LateUpdate(float deltaSeconds) {
    DrawOverlay(deltaSeconds);
}

void FadeController::DrawOverlay(float deltaSeconds) {
    if (!_overlay) return;
    if (_isFinished) {
        _overlay->SetEnabled(false);
        return;
    }
    // The share of the fade that falls in this frame: 0.02 s of a 1 s fade adds 0.02. A fade time
    // of zero or less completes in one step.
    const float step = _fadeTime > 0 ? Clamp01(deltaSeconds / _fadeTime) : 1.0f;
    if (_isFadeOut) {
        _alphaValue += step;
        // The finishing frame is still drawn; the next pass switches the image off. In a combined
        // fade the value runs on past 1 during the hold, so it is clamped when drawn.
        if (_alphaValue >= 1.0f && !_isFadeOutIn) _isFinished = true;
    } else if (_isFadeIn) {
        _alphaValue -= step;
        if (_alphaValue <= 0.0f && !_isFadeOutIn) _isFinished = true;
    }
    // Over the whole screen as the camera shows it now, and over everything else.
    const Camera& camera = world().camera();
    const Vector3 centre = camera.position + camera.shakeOffset;
    gameObject().transform().SetPosition({centre.x, centre.y, 0});
    if (auto* rect = gameObject().GetComponent<UIRect>()) {
        const Vector3 scale = gameObject().transform().lossyScale();
        // The rect's size is scaled by the object, so the wanted world size is divided by that
        // scale; a zero scale counts as 1 to avoid dividing by zero.
        const float sx = scale.x != 0 ? scale.x : 1.0f, sy = scale.y != 0 ? scale.y : 1.0f;
        rect->size = {(2 * camera.halfWidth() + 0.1f) / sx, (2 * camera.halfHeight() + 0.1f) / sy};
    }
    if (!gameObject().parentObject()) gameObject().transform().SetAsLastSibling();
    _overlay->sprite = _fadeTexture;
    _overlay->color = Color::White().WithAlpha(Clamp01(_alphaValue));
    _overlay->SetEnabled(true);
}

}  // namespace nc
