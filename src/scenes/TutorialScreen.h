// The first-run guide of the main scene, from data/tutorial.json: "TutorialManager", the hint
// box (a speech bubble with the guide beside it), the arrow's template, and the magic-key
// announcement's button handed to the guide, which gives the gift.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/World.h"
#include "scenes/DataReader.h"

namespace nc {

class UIManager;

struct TutorialValues {
    Vector3 hintPosition;  // where the hints pop up
    Vector3 hintOffset;    // the bubble's middle from there
    Vector2 hintSize{5, 2};
    std::string hintBox;
    Vector2 hintTextSize{4, 1};
    Vector3 hintTextOffset;
    float hintTextHeight = 0.28f;
    std::string guide;
    Vector2 guideSize{1, 1};
    Vector3 guideOffset;
    std::string arrow;
    Vector2 arrowSize{0.6f, 0.8f};
    Vector3 arrowOffset;  // above the chest it points at
    int arrowOrder = 0;
    Vector3 arrowBob;
    float arrowBobSeconds = 0.3f;
};

constexpr const char* kTutorialDataFile = "data/tutorial.json";

TutorialValues ReadTutorialData(DataReader& data);
void CheckTutorialData(DataReader& data);

// Call after the UI manager's windows are built (the announcement is among them).
void BuildTutorial(World& world, GameObject* canvas, UIManager* ui);

}  // namespace nc
