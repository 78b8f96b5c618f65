// Developer overlay: the smoothed frame time and frame rate at the top left of the screen.
// Placed in the main scene only when the screen data asks for it.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class TextLabel;

class FrameCounter : public ComponentOf<FrameCounter> {
public:
    float deltaTime = 0.0f;  // smoothed frame time, seconds

    // "{ms:0.0} ms ({fps:0.} fps)" for a smoothed frame time.
    static std::string FormatText(float smoothedDeltaSeconds);

    void Awake() override;
    void Update(float deltaSeconds) override;
    void LateUpdate(float deltaSeconds) override;

    TextLabel* label() const { return _label; }

private:
    TextLabel* _label = nullptr;
};

}  // namespace nc
