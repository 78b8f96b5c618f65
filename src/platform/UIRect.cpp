/*
 * Turns size, pivot and scale into world bounds for hit tests, and keeps the rectangle listed with
 * the world's input while it is enabled.
 */
#include "platform/UIRect.h"

#include "platform/World.h"

namespace nc {

void UIRect::GetWorldRect(Vector2& min, Vector2& max) const {
    const Transform& t = transform();
    Vector3 p = t.position();
    Vector3 s = t.lossyScale();
    // The absolute scale keeps a mirrored object's bounds from turning inside out.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    min = {p.x - pivot.x * w, p.y - pivot.y * h};
    max = {min.x + w, min.y + h};
}

bool UIRect::Contains(Vector2 world) const {
    Vector2 lo, hi;
    GetWorldRect(lo, hi);
    return world.x >= lo.x && world.x <= hi.x && world.y >= lo.y && world.y <= hi.y;
}

void UIRect::OnEnable() {
    world().input().RegisterRect(this);
}

void UIRect::OnDisable() {
    world().input().UnregisterRect(this);
}

}  // namespace nc
