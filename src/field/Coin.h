// A coin that bursts out of a tapped chest, arcs, fades and returns to its pool. Purely visual.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class GameObject;
class SpriteRenderer;
class World;

class Coin : public ComponentOf<Coin> {
public:
    SpriteRenderer* _spriteRenderer = nullptr;
    Color _materialColor = Color::White();  // the sprite's base colour (the "shared material")

    void Pop();

private:
    friend class MagicKey;
    Routine DelayedFade(float delayTime, float fadeTime);

    // What coins and keys share. Throw puts the sprite back to its full colour and throws the
    // body with a force drawn from the ranges; FadeSprite waits delayTime, then takes the
    // sprite's alpha from 1 to 0 over fadeTime, frame by frame; ReturnAfter hands the object
    // back to its pool.
    static void Throw(GameObject& pickup, SpriteRenderer*& sprite, Color materialColor, float xMin,
                      float xMax, float yMin, float yMax);
    static Routine FadeSprite(World& world, SpriteRenderer* sprite, Color materialColor, float delayTime,
                              float fadeTime);
    static void ReturnAfter(GameObject& pickup, float seconds);
};

}  // namespace nc
