// The artifact collection: the copies held of each artifact, capped by the inventory level, and
// the gold-per-tap and gold-per-second percents they add. The window's grid, titles and
// artifact box join it with the collection screen.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace nc {

class ChestData;
class TextLabel;

class CollectionWindow : public ComponentOf<CollectionWindow> {
public:
    static constexpr int kSlots = 200;

    // Scene values. A slot exists when it has a picture (sprite id under assets/art).
    std::vector<std::string> _collections = std::vector<std::string>(kSlots);
    ChestData* _chestData = nullptr;
    TextLabel* _textIconTitle = nullptr;

    // Set by code.
    std::vector<int> _collectionCounts = std::vector<int>(kSlots, 0);

    void LoadData();
    void AddCollection(int id, int count);
    int GetItemMaxCount() const;
    int GetItemCount(int itemID) const;
    bool IsMaxItem(int itemID) const;
    void DecItemCount(int itemID, int count);
    int GetCount() const;
    int GetTotalItemCount() const;
    // The picture of slot id; empty (with a warning) for an id outside the slots or an empty slot.
    const std::string& GetSprite(int id) const;
    int GetTotalGPC_Per() const;
    int GetTotalGPS_Per() const;
    void Update_IconText();

    bool SlotExists(int id) const {
        return id >= 0 && id < kSlots && static_cast<size_t>(id) < _collections.size() &&
               !_collections[static_cast<size_t>(id)].empty();
    }

private:
    // Sum over the held artifacts of count x the table's percent (parameter 2 or 3).
    int TotalPercent(int paramIndex) const;
};

}  // namespace nc
