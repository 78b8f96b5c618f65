// Opens the main scene from the start scene on its first frame.
//
// The start scene's own start-up (language, texts, version check) takes this over when it
// arrives; until then the start scene only carries the managers that live across scenes.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class StartSceneLoader : public ComponentOf<StartSceneLoader> {
public:
    std::string _nextScene = "main";
    void Start() override;
};

}  // namespace nc
