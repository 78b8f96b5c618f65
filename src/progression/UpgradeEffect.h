// The burst and sound of a level bought in the upgrade window, shared by the chest and skill
// entries: a pooled effect at a point, handed back to its pool after a second, and the level-up
// sound ("special" for an unlock or a milestone level).
#pragma once

#include "platform/Math.h"

namespace nc {

class GameObject;

// at: where the burst shows (its depth is set to the effects' depth). layer: an object over the
// windows that holds the burst while it shows (the pool keeps its copies under the canvas,
// beneath the windows); null leaves it where the pool put it.
void PlayUpgradeEffect(Vector3 at, bool special, GameObject* layer);

}  // namespace nc
