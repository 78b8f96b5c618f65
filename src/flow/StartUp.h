// The start scene's start-up: settles the game's language, has the localization manager load
// that language's texts and, once they are ready, opens the main scene. The version checks run
// beside it and never hold it up.
#pragma once

#include "platform/Component.h"

namespace nc {

class StartUp : public ComponentOf<StartUp> {
public:
    static constexpr const char* MAIN_SCENE = "main";

    // Scene value: the start scene's update panel, hidden at start.
    GameObject* _panel_NewUpdate = nullptr;

    void Start() override;

private:
    Routine CO_LoadTextFile();
};

}  // namespace nc
