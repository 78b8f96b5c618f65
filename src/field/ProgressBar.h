// A small gauge on the field (a chest's fever gauge, an enemy's health): a fraction from 0 to 1
// shown by scaling the bar's own object along one axis. The object stands at the bar's left (or
// bottom) end with the fill sprite as a child offset by half its length, so that scaling keeps
// that end in place.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class SpriteRenderer;

class ProgressBar : public ComponentOf<ProgressBar> {
public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;

    int _progressDir = kHorizontal;  // any other value leaves the scale alone
    float _value = 0;                // the fraction shown
    Vector3 defaultScale{1, 1, 1};   // the scale at value 1
    // The sprite that SetColor tints: the first below the bar when not set.
    SpriteRenderer* _fill = nullptr;

    void SetValue(float x);
    float GetValue() const { return _value; }
    float value() const { return _value; }
    void SetColor(Color color);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    // Finds the fill below this bar (a copy made from a template must not keep the template's).
    bool EnsureFill();
};

}  // namespace nc
