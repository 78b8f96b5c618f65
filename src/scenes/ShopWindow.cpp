#include "platform/World.h"
#include "scenes/ProgressionScreens.h"

namespace nc {

void BuildShopWindow(World&, GameObject*, const ProgressionRefs&) {}

bool CheckShopData(std::string&) { return true; }

}  // namespace nc
