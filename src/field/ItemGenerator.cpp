#include "field/ItemGenerator.h"

#include "field/FieldLinks.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace nc {

void ItemGenerator::Start() {
    if (GameObject* tables = world().Find("ChestData")) _chestData = tables->GetComponent<FieldTables>();
}

void ItemGenerator::Create_NpcItem(Vector3 itemPosition, int /*npcLv*/, int /*itemID1*/, int /*itemID2*/) {
    _itemPosition = itemPosition;
}

}  // namespace nc
