// The test card: a sample line in each of the fourteen languages in its own font, pictures with
// tints and fills, and a button. Its screenshot shows at a glance that text and drawing work.
#pragma once

#include "platform/World.h"

namespace nc {

void BuildTestCard(World& world);

}  // namespace nc
