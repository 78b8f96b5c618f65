#include "field/NPCManager.h"

#include "field/FieldLinks.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace nc {

void NPCManager::Start() {
    if (GameObject* tables = world().Find("ChestData")) _chestData = tables->GetComponent<FieldTables>();
}

int NPCManager::Find_NpcID(int /*itemID*/) {
    _npcCount_ItemFounded = 0;
    return -1;
}

int NPCManager::Get_TotalChestGrade() const {
    return 1;
}

}  // namespace nc
