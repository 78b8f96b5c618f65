// The developer panel of the main scene, built only in developer mode (--developer): the panel's
// window with its buttons, the settings window's button that opens it, and the main screen's two
// developer controls (automatic clicking, hundred-fold gold per tap) that the panel hides or shows.
#pragma once

#include "platform/World.h"

namespace nc {

// Builds onto a main scene that BuildMain has built.
void BuildCheatPanel(World& world);

}  // namespace nc
