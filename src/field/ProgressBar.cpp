#include "field/ProgressBar.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace nc {

namespace {

// Whether the component sits on the object or below it. A pooled copy inherits the template's
// pointer, which would reach into the template instead of the copy's own fill.
bool IsOwnedBy(const Component* c, const GameObject& root) {
    for (const GameObject* o = c ? &c->gameObject() : nullptr; o; o = o->parentObject())
        if (o == &root) return true;
    return false;
}

}  // namespace

void ProgressBar::Awake() {
    EnsureFill();
}

bool ProgressBar::EnsureFill() {
    if (_fill && !IsOwnedBy(_fill, gameObject())) {
        _fill = nullptr;
        _haveRest = false;
    }
    if (!_fill)
        if (Transform* child = transform().Find("Fill"))
            _fill = child->gameObject().GetComponent<SpriteRenderer>();
    if (!_fill) return false;
    if (!_haveRest) {
        const Transform& t = _fill->transform();
        _restX = t.localPosition().x;
        _restScaleX = t.localScale().x;
        _haveRest = true;
    }
    return true;
}

void ProgressBar::SetValue(float value) {
    // A 0/0 ratio reads as empty.
    _value = std::isnan(value) ? 0.0f : Clamp01(value);
    if (!EnsureFill()) return;
    Transform& t = _fill->transform();
    Vector3 scale = t.localScale();
    scale.x = _restScaleX * _value;
    t.SetLocalScale(scale);
    // The fill is centred on its position: shift it so that its left end stays put.
    Vector3 p = t.localPosition();
    p.x = _restX - _width * 0.5f * (1.0f - _value);
    t.SetLocalPosition(p);
}

void ProgressBar::SetColor(Color color) {
    if (EnsureFill()) _fill->color = color;
}

}  // namespace nc
