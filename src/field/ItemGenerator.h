// The drop of a defeated enemy: gold, gems, magic keys or an artifact, credited at once to the
// wallet or the collection and shown as a pop-up that rises and fades where the enemy fell.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PooledRef.h"

namespace nc {

class FieldWallet;
class FieldIncome;
class FieldTables;
class DropCollection;
class GameObject;

class ItemGenerator : public ComponentOf<ItemGenerator> {
public:
    // What the generator has dropped since the scene started, by kind. A full artifact's
    // replacement counts once under itemFull and once under the kind it turned into.
    struct DropCounts {
        uint64_t gold = 0;
        uint64_t gem = 0;
        uint64_t key = 0;
        uint64_t item = 0;
        uint64_t itemFull = 0;
    };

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

    const DropCounts& drops() const { return _drops; }

    void Start() override;

private:
    void Create_Gold(int npcLv);
    void Create_Gem(int npcLv);
    void Create_MagicKey();
    void Create_Item(int npcLv, int itemID1, int itemID2);
    // A pop-up from its pool, placed where the drop is shown.
    GameObject* TakePopup(const char* poolName);
    Routine CO_ItemAnimation(PooledRef<GameObject> item);

    DropCounts _drops;
    std::string _noBonusText;  // an artifact's bonus line when its table gives it none
};

}  // namespace nc
