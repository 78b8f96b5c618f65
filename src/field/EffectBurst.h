// A short visual burst (sparkles at a chest, a tap flash): each time it is taken from its pool
// it grows from a small scale, spins and fades out over its life. Purely visual; the pool takes
// it back. A burst on the field draws with a sprite, one in the interface with an image.
#pragma once

#include "platform/Component.h"
#include "platform/Tween.h"

namespace nc {

class Image;
class SpriteRenderer;

class EffectBurst : public ComponentOf<EffectBurst> {
public:
    float _life = 0.8f;  // seconds to fade out
    float _startScale = 0.4f;
    float _endScale = 1.2f;
    float _spinDegrees = 90.0f;  // turned over the life
    bool _loop = false;          // a lasting glow: pulses instead of fading

    void OnEnable() override;
    void OnDisable() override;

private:
    SpriteRenderer* _sprite = nullptr;
    Image* _image = nullptr;  // an interface burst draws with an image instead
    Color _baseColor;
    bool _haveBase = false;
    TweenHandle _scale, _fade, _spin;
};

}  // namespace nc
