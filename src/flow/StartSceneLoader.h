// The start scene's start-up: settles the game's language, has the localization manager load
// that language's texts, waits until they are ready and opens the main scene.
//
// The version check joins it with the start-up screen.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class StartSceneLoader : public ComponentOf<StartSceneLoader> {
public:
    std::string _nextScene = "main";
    void Start() override;

private:
    Routine CO_Load();
};

}  // namespace nc
