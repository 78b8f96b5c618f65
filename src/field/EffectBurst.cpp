/*
 * Replays a grow, spin and fade on each enable, or an endless pulse when looping, after resetting
 * colour, scale and rotation, and stops its tweens on disable.
 */
#include "field/EffectBurst.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace nc {

void EffectBurst::OnEnable() {
    if (!_sprite) _sprite = gameObject().GetComponent<SpriteRenderer>();
    if (!_sprite && !_image) _image = gameObject().GetComponent<Image>();
    if (!_sprite && !_image) return;
    // Read once, before the first fade; a later enable would take the faded alpha as the base.
    if (!_haveBase) {
        _baseColor = _sprite ? _sprite->color : _image->color;
        _haveBase = true;
    }
    if (_sprite)
        _sprite->color = _baseColor;
    else
        _image->color = _baseColor;
    GameObject& o = gameObject();
    o.transform().SetLocalScale({_startScale, _startScale, 1});
    o.transform().SetLocalRotation({0});
    if (_loop) {
        _scale =
            Tween::ScaleTo(o, _endScale, _life * 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
        return;
    }
    _scale = Tween::ScaleTo(o, _endScale, _life).SetEase(Ease::OutQuint);
    // With a life of 0.8 the fade starts at 0.32 and takes 0.48, ending together with the growth.
    _fade =
        (_sprite ? Tween::FadeTo(*_sprite, 0.0f, _life * 0.6f) : Tween::FadeTo(*_image, 0.0f, _life * 0.6f))
            .SetDelay(_life * 0.4f);
    _spin = Tween::To(
        o, [&o] { return o.transform().localRotation().zDegrees; },
        [&o](float z) { o.transform().SetLocalRotation({z}); }, _spinDegrees, _life);
}

void EffectBurst::OnDisable() {
    _scale.Kill();
    _fade.Kill();
    _spin.Kill();
}

}  // namespace nc
