// The blitz button's press: starts the blitz timer for its skill's length, empties the global
// gauge, shows the blitz effect, shakes the camera and opens every chest in turn. Lives on
// "UI Manager"; OnButton_Blitz forwards here.
#pragma once

#include "platform/Component.h"

namespace nc {

class UIManager;

class BlitzBoost : public ComponentOf<BlitzBoost> {
public:
    // Set by code: the UI manager on the same object.
    UIManager* _uiManager = nullptr;

    static float BlitzSeconds(int skillLevel06);

    void OnButton_Blitz();

    void Awake() override;

private:
};

}  // namespace nc
