// The drop of a defeated enemy: gold, gems, magic keys or an artifact, credited at once to the
// wallet or the collection and shown as a pop-up that rises and fades where the enemy fell.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class FieldWallet;
class FieldIncome;
class FieldTables;
class DropCollection;

class ItemGenerator : public ComponentOf<ItemGenerator> {
public:
    // Scene values.
    FieldWallet* _click = nullptr;
    FieldIncome* _autoGold = nullptr;
    DropCollection* _collectionWindow = nullptr;

    // Set by code.
    Vector3 _itemPosition;
    FieldTables* _chestData = nullptr;  // "ChestData", found at start

    // Rolls one drop of an enemy of level npcLv that can drop the artifacts itemID1 and itemID2
    // (-1: none) and shows it at itemPosition.
    void Create_NpcItem(Vector3 itemPosition, int npcLv, int itemID1, int itemID2);

    void Start() override;
};

}  // namespace nc
