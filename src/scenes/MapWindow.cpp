#include "platform/World.h"
#include "progression/BackImageButton.h"
#include "scenes/ProgressionScreens.h"

namespace nc {

GameObject* BuildMapWindow(World& world, GameObject* window, const ProgressionRefs&) {
    GameObject* maps = world.CreateObject("MapItems", window);
    auto* firstMap = world.CreateObject("Map_0", maps)->AddComponent<BackImageButton>();
    firstMap->_mapID = 0;
    firstMap->_level = 1;
    firstMap->_seedLevel = true;
    return maps;
}

bool CheckMapData(std::string&) { return true; }

}  // namespace nc
