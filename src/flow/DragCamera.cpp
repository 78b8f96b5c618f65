/*
 * Shifts the camera against the movement of a single finger, so the scene seems to follow it.
 */
#include "flow/DragCamera.h"

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace nc {

void DragCamera::Update(float /*deltaSeconds*/) {
    const Input& input = world().input();
    if (input.touchCount() != 1) return;
    const Touch& touch = input.GetTouch(0);
    const Vector2 previous = touch.position - touch.deltaPosition;
    if (touch.phase == TouchPhase::Began) {
        _prevPos = previous;
    } else if (touch.phase == TouchPhase::Moved) {
        // Both points leave out the touch's latest delta. At Speed 0.01, a step of 10 pixels to
        // the right moves the camera 0.1 units left.
        const Vector2 move = (_prevPos - previous) * Speed;
        Camera& camera = world().camera();
        camera.position.x += move.x;
        camera.position.y += move.y;
        _prevPos = previous;
    }
}

}  // namespace nc
