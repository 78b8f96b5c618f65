// Scales the interface canvas with the screen. The interface is laid out in world units for a
// 9:16 screen (5.625 x 10); the canvas is scaled so that this reference matches the visible
// height on a wider screen (match 1) and the visible width otherwise (match 0), and it stays
// centred on the camera like a screen overlay. The match is chosen when the component is
// created, and again if the screen changes shape.
//
// A screen taller than the reference shows more room above and below the interface; the
// children named in bottomAnchored (the menu bar) then keep their distance from the bottom edge
// instead of floating above it.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class Camera;
class Transform;

class CanvasScaleController : public ComponentOf<CanvasScaleController> {
public:
    static constexpr float kReferenceAspect = 0.5625f;
    Vector2 referenceSize{5.625f, 10.0f};  // world units the interface is laid out in
    float matchWidthOrHeight = 0.0f;       // 0 width, 1 height
    // Paths under the canvas, found when the component starts; a missing one is logged.
    std::vector<std::string> bottomAnchored{"MenuBar"};

    // 1 when the screen is wider than 9:16, else 0.
    static float ChooseMatch(float aspect) { return aspect > kReferenceAspect ? 1.0f : 0.0f; }
    // The canvas scale that fits the reference to what the camera shows.
    static float ComputeScale(const Camera& camera, float match, Vector2 referenceSize);

    void Awake() override;
    void Start() override;
    void LateUpdate(float deltaSeconds) override;

private:
    void Apply();
    float _aspect = 0;
    struct Anchored {
        Transform* transform;
        float builtY;  // its height in the canvas as built for the reference
    };
    std::vector<Anchored> _anchored;
};

}  // namespace nc
