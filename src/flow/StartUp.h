// The start scene's start-up: settles the game's language, has the localization manager load
// that language's texts and, once they are ready, opens the main scene. The version checks run
// beside it and never hold it up.
#pragma once

#include "platform/Component.h"

namespace nc {

class World;

constexpr const char* kStartSceneName = "start";

// Starts the game again from the start scene, so that everything is read afresh from the store
// (after a language change, a loaded game, a reset): the managers that survive scene loads (the
// texts, the play-time counter) go first, or they would keep what they hold.
void RestartFromStartScene(World& world);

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
