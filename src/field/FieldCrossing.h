// What the creatures crossing the lower field (enemies, birds) share: the two edges of the
// crossing, the straight horizontal step, the pooled effects of a hit and a fall, and their sounds.
#pragma once

#include <string_view>

#include "platform/Math.h"
#include "services/SoundManager.h"

namespace nc::crossing {

inline constexpr float kLeftEdgeX = -4.79f;
inline constexpr float kRightEdgeX = 4.51f;

// x moved towards targetX by at most step, landing on it exactly.
float StepTowardsX(float x, float targetX, float step);
// An effect from its pool at `at`, taken back after a second.
void ShowEffect(std::string_view pool, Vector3 at);
// A hit effect a little off the creature's middle at p, so that a run of hits does not stack.
void ShowHitEffect(std::string_view pool, Vector3 p);
void PlaySfx(Sound SoundManager::*record);

}  // namespace nc::crossing
