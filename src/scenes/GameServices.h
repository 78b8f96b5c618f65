// The game-services manager of the main scene: the "GooglePlayManager" object with its sign-in
// notice, the ids of data/settings.json, and the settings window's rankings and achievement
// buttons joined to it.
#pragma once

#include "platform/World.h"

namespace nc {

class UIManager;

// Its notice is the canvas's "MsgBox_GoogleLogin", so this runs after the screen services.
// Building twice does nothing the second time.
void BuildGameServices(World& world, GameObject* canvas, UIManager* ui);

}  // namespace nc
