// The orthographic camera through which the field is seen, and the screen it draws to.
//
// At the reference aspect (9:16) the camera shows 5 world units above and below its centre.
// On a wider or narrower screen the visible height stays 5 and the width follows the aspect,
// unless keepWidth is set, which keeps the reference width visible instead (the screen-fitting
// components decide). Screen pixels have their origin at the bottom left, y up.
#pragma once

#include "platform/Math.h"

namespace nc {

class Camera {
public:
    static constexpr float kReferenceAspect = 9.0f / 16.0f;

    float orthographicSize = 5.0f;  // half the visible height in world units
    Vector3 position{0, 0, -10};
    Vector3 shakeOffset{0, 0, 0};  // added while a shake runs
    Color backgroundColor{0.1f, 0.12f, 0.16f, 1};
    // The share of the screen's height kept at the bottom for an advert banner (0..1): the
    // game's screen fitting lays the field and the interface out in the area above it.
    float bottomInset = 0.0f;

    void SetScreenSize(int widthPixels, int heightPixels) {
        _width = widthPixels > 0 ? widthPixels : 1;
        _height = heightPixels > 0 ? heightPixels : 1;
    }
    int pixelWidth() const { return _width; }
    int pixelHeight() const { return _height; }
    float aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }
    float halfHeight() const { return orthographicSize; }
    float halfWidth() const { return orthographicSize * aspect(); }
    // The shape of the area above the banner strip, and half its height in world units.
    float gameAspect() const { return aspect() / (1.0f - bottomInset); }
    float gameHalfHeight() const { return orthographicSize * (1.0f - bottomInset); }

    Vector3 ScreenToWorldPoint(Vector2 screen) const {
        Vector3 c = position + shakeOffset;
        float x = (screen.x / _width - 0.5f) * 2 * halfWidth() + c.x;
        float y = (screen.y / _height - 0.5f) * 2 * halfHeight() + c.y;
        return {x, y, 0};
    }
    Vector2 WorldToScreenPoint(Vector3 world) const {
        Vector3 c = position + shakeOffset;
        return {((world.x - c.x) / (2 * halfWidth()) + 0.5f) * _width,
                ((world.y - c.y) / (2 * halfHeight()) + 0.5f) * _height};
    }

private:
    int _width = 540, _height = 960;
};

}  // namespace nc
