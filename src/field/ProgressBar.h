// A small gauge on the field (a chest's fever gauge, an enemy's health): a fill from 0 to 1
// drawn as a sprite stretched along x over a back sprite.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class SpriteRenderer;

class ProgressBar : public ComponentOf<ProgressBar> {
public:
    SpriteRenderer* _fill = nullptr;  // child "Fill" when not set
    float _width = 1.0f;              // world units at value 1

    void SetValue(float value);
    float value() const { return _value; }
    float GetValue() const { return _value; }
    void SetColor(Color color);

    void Awake() override;

private:
    // Finds the fill (once) and remembers where it stands full.
    bool EnsureFill();

    float _value = 0;
    bool _haveRest = false;
    float _restX = 0;       // the fill's local x at value 1
    float _restScaleX = 1;  // its local x scale at value 1
};

}  // namespace nc
