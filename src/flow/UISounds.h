// The main screen's button sounds, played at full scale when the sound manager is there.
#pragma once

#include "services/SoundManager.h"

namespace nc {

inline void PlayUISound(Sound SoundManager::*record) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->*record, true, 1.0f);
}

}  // namespace nc
