// The magic key that flies out when a key opens a chest: Pop at the magic-key button, Pop2 at
// the chest. Purely visual.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class SpriteRenderer;

class MagicKey : public ComponentOf<MagicKey> {
public:
    SpriteRenderer* _spriteRenderer = nullptr;
    Color _materialColor = Color::White();

    void Pop();
    void Pop2();

private:
    void Launch(float xMin, float xMax, float yMin, float yMax, float delay, float fade, float life);
    Routine DelayedFade(float delayTime, float fadeTime);
};

}  // namespace nc
