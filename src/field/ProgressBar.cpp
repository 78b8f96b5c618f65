/*
 * Shows a fraction by scaling the bar's object from defaultScale, so repeated calls do not
 * compound. Enabling and starting both reset defaultScale to 1.
 */
#include "field/ProgressBar.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace nc {

namespace {}  // namespace

void ProgressBar::Awake() {
    EnsureFill();
}

void ProgressBar::OnEnable() {
    defaultScale = {1, 1, 1};
}

void ProgressBar::Start() {
    defaultScale = {1, 1, 1};
}

bool ProgressBar::EnsureFill() {
    // A fill owned by another object is dropped first, so SetColor cannot tint the template's
    // sprite.
    if (_fill && !IsOwnedBy(_fill, gameObject())) _fill = nullptr;
    if (!_fill) _fill = gameObject().GetComponentInChildren<SpriteRenderer>(true);
    return _fill != nullptr;
}

// Out-of-range values are clamped: 1.4 shows as 1.
void ProgressBar::SetValue(float x) {
    // A 0/0 ratio reads as empty.
    _value = std::isnan(x) ? 0.0f : Clamp01(x);
    if (_progressDir == kHorizontal)
        transform().SetLocalScale({defaultScale.x * _value, defaultScale.y, defaultScale.z});
    else if (_progressDir == kVertical)
        transform().SetLocalScale({defaultScale.x, defaultScale.y * _value, defaultScale.z});
}

void ProgressBar::SetColor(Color color) {
    if (EnsureFill()) _fill->color = color;
}

}  // namespace nc
