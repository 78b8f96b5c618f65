// Developer tool: one finger dragged over the screen moves the camera (Speed world units per
// screen pixel). Placed in the main scene only when the screen data asks for it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class DragCamera : public ComponentOf<DragCamera> {
public:
    float Speed = 0.01f;

    void Update(float deltaSeconds) override;

private:
    Vector2 _prevPos;
};

}  // namespace nc
