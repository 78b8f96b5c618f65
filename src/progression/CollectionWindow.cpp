#include "progression/CollectionWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/ChestData.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"

namespace nc {

namespace {

constexpr int kPerTapParam = 2;
constexpr int kPerSecParam = 3;

bool InRange(int id) {
    return id >= 0 && id < CollectionWindow::kSlots;
}

}  // namespace

void CollectionWindow::LoadData() {
    Log::Info("<color=blue>[CollectionWindow] LoadData()</color>");
    GameRecord& record = GameRecord::Instance();
    for (int id = 0; id < kSlots; ++id) {
        if (!SlotExists(id)) continue;
        int count = record.GetArrayInt(PrefKeys::Collection_Item, id);
        if (count < 0) {
            Log::Warning("[CollectionWindow] LoadData() Collection_Item" + std::to_string(id) + " = " +
                         std::to_string(count) + " is negative; using 0");
            count = 0;
        }
        _collectionCounts[static_cast<size_t>(id)] = count;
    }
}

void CollectionWindow::AddCollection(int id, int count) {
    if (!SlotExists(id)) return;
    int& held = _collectionCounts[static_cast<size_t>(id)];
    // Wide arithmetic: a cheat's huge count must not wrap past the cap.
    const int64_t sum = static_cast<int64_t>(held) + count;
    held = static_cast<int>(std::clamp<int64_t>(sum, 0, GetItemMaxCount()));
    Update_IconText();
    GameRecord::Instance().SetArrayInt(PrefKeys::Collection_Item, id, held);
}

int CollectionWindow::GetItemMaxCount() const {
    return GameRecord::Instance().Inven_Level() * 10 + GameConstant::MAX_COLLECTION_ITEM_COUNT;
}

int CollectionWindow::GetItemCount(int itemID) const {
    return InRange(itemID) ? _collectionCounts[static_cast<size_t>(itemID)] : 0;
}

bool CollectionWindow::IsMaxItem(int itemID) const {
    return GetItemCount(itemID) >= GetItemMaxCount();
}

void CollectionWindow::DecItemCount(int itemID, int count) {
    if (!InRange(itemID)) return;
    int& held = _collectionCounts[static_cast<size_t>(itemID)];
    held = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(held) - count, 0));
}

int CollectionWindow::GetCount() const {
    return static_cast<int>(
        std::count_if(_collectionCounts.begin(), _collectionCounts.end(), [](int c) { return c > 0; }));
}

int CollectionWindow::GetTotalItemCount() const {
    int n = 0;
    for (int id = 0; id < kSlots; ++id) n += SlotExists(id);
    return n;
}

const std::string& CollectionWindow::GetSprite(int id) const {
    static const std::string none;
    if (!SlotExists(id)) {
        Log::Warning("[CollectionWindow] GetSprite() - Index Error ! id = " + std::to_string(id));
        return none;
    }
    return _collections[static_cast<size_t>(id)];
}

int CollectionWindow::TotalPercent(int paramIndex) const {
    if (!_chestData) return 0;
    int total = 0;
    for (int id = 0; id < kSlots; ++id) {
        const int count = _collectionCounts[static_cast<size_t>(id)];
        if (count <= 0) continue;
        const int percent = _chestData->GetItemParam(id, paramIndex);
        if (percent > 0) total += count * percent;
    }
    return total;
}

int CollectionWindow::GetTotalGPC_Per() const {
    return TotalPercent(kPerTapParam);
}

int CollectionWindow::GetTotalGPS_Per() const {
    return TotalPercent(kPerSecParam);
}

void CollectionWindow::Update_IconText() {
    if (!_textIconTitle) return;
    _textIconTitle->text = std::to_string(GetCount()) + "/" + std::to_string(GetTotalItemCount());
    if (LocalizationManager* loc = LocalizationManager::instance) _textIconTitle->fontId = loc->GetFont();
}

}  // namespace nc
