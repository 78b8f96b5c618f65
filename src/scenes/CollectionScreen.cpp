#include "platform/World.h"
#include "scenes/ProgressionScreens.h"

namespace nc {

void BuildCollectionScreen(World&, GameObject*, const ProgressionRefs&) {}

bool CheckCollectionData(std::string&) { return true; }

}  // namespace nc
