// The rectangle of an interface element, for touches and layout, and the group switch that
// fades a subtree and can block its touches.
//
// Interface elements live in world units like the field (under the "Canvas" object, which the
// screen-fitting components scale), are drawn above the field in hierarchy order, and are hit by
// touches before any collider: the element drawn last under the finger wins. An enabled
// rectangle on an active object is listed with the world's input, so a touch looks only at the
// rectangles that exist rather than walking the whole scene.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace nc {

class UIRect : public ComponentOf<UIRect> {
public:
    Vector2 size{1, 1};         // world units, before the transform's scale
    Vector2 pivot{0.5f, 0.5f};  // 0..1 within the rectangle; the transform's position sits here
    bool raycastTarget = true;
    // Children are drawn and touched only inside this rectangle (a scrolling list's viewport).
    bool clipChildren = false;

    // World-space bounds as placed now (rotation ignored).
    void GetWorldRect(Vector2& min, Vector2& max) const;
    bool Contains(Vector2 world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Input;
    ListIndex _touchIndex;  // in the input's list
};

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace nc
