// Keeps the run's record: counts the game start when the main scene wakes, and saves the game
// record when the application is paused or quits.
//
// This is the part of the game manager's duties that the record needs now; the game manager
// replaces it when it arrives.
#pragma once

#include "platform/Component.h"

namespace nc {

class SessionSaver : public ComponentOf<SessionSaver> {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace nc
