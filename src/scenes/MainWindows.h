// The main screen's menu and windows: the menu bar (upgrades, maps, missions, guardians, shop),
// the settings and collection buttons, every window the UI manager opens and closes with its
// back panel, the reward and log-in boxes, the settings toggles and the quit dialogue.
//
// Windows are built hidden, each as a frame (panel, localized title, close button) that the
// screens of their own fill in; the settings and language windows keep an empty "Content" child
// for theirs.
#pragma once

#include "platform/World.h"

namespace nc {

class UIManager;

// Builds under canvas and sets the UI manager's window, button, toggle and label fields; adds
// the quit dialogue (EscapeGame) to "Game Manager".
void BuildMainWindows(World& world, GameObject* canvas, UIManager* ui);

// The developer panel's frame, hidden, as the UI manager's _cheatWindow; only developer mode
// builds it, so a player's game has no panel to open.
GameObject* BuildCheatWindowFrame(World& world, GameObject* canvas, UIManager* ui);

}  // namespace nc
