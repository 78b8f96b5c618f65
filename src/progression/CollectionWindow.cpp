/*
 * Keeps one count per artifact id and derives the rest from it: the totals, the texts and the
 * colours of the grid. LoadData copies the counts out of the record, AddCollection changes one and
 * writes it back, and TotalPercent weighs them with the chest data's table. FindSlotParts caches
 * the children of the slots, and the two slot getters look a part up again when the cache has
 * none. Adding a copy refreshes the icon title alone; the grid and the totals follow at the next
 * Update_UI. Show_ItemMsgBox fills the box completely before it shows it.
 */
#include "progression/CollectionWindow.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "field/NPCManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"

namespace nc {

namespace {

// Guards the count array alone. SlotExists is stricter, since it also asks for an object in the
// slot.
bool InRange(int id) {
    return id >= 0 && id < CollectionWindow::kSlots;
}

// Passes null through at each step, so callers can chain it on an empty slot and test only the
// result.
GameObject* Child(GameObject* slot, std::string_view name) {
    if (!slot) return nullptr;
    Transform* t = slot->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

const std::string& Font() {
    // Static, because the function returns a reference and the string must outlive the call when
    // there is no localization manager.
    static const std::string none;
    return LocalizationManager::instance ? LocalizationManager::instance->GetFont() : none;
}

const std::string& DynamicFont() {
    static const std::string none;
    return LocalizationManager::instance ? LocalizationManager::instance->GetFont_Dynamic() : none;
}

}  // namespace

// --- slots ---------------------------------------------------------------------------------

GameObject* CollectionWindow::CreateSlot(World& world, GameObject* parent, std::string_view sprite) {
    // The child names must match those that FindSlotParts looks for, or the slot shows neither
    // picture nor count.
    GameObject* slot = world.CreateObject("Slot", parent);
    world.CreateObject("Image", slot)->AddComponent<Image>()->sprite.assign(sprite);
    world.CreateObject("Text_Count", slot)->AddComponent<TextLabel>();
    return slot;
}

// Writes all four caches for every id, also for an empty slot, where they become null. A second
// run after slots were changed or removed therefore leaves no pointer to an old child.
void CollectionWindow::FindSlotParts() {
    for (int id = 0; id < kSlots; ++id) {
        const auto i = static_cast<size_t>(id);
        GameObject* slot = SlotExists(id) ? _collections[i] : nullptr;
        t_Image[i] = Child(slot, "Image");
        t_Text_Count[i] = Child(slot, "Text_Count");
        img[i] = t_Image[i] ? t_Image[i]->GetComponent<Image>() : nullptr;
        textItemCount[i] = t_Text_Count[i] ? t_Text_Count[i]->GetComponent<TextLabel>() : nullptr;
        // An id without a slot is normal and stays silent; only a slot that lacks a part is
        // reported.
        if (slot && (!img[i] || !textItemCount[i]))
            Log::Warning("[CollectionWindow] FindSlotParts() slot " + std::to_string(id) +
                         " lacks its Image or Text_Count");
    }
}

// Returns the cached picture when there is one. The fallback lookup does not fill the cache, so
// such a slot is searched on each call until FindSlotParts runs again.
Image* CollectionWindow::SlotImage(int id) const {
    if (!SlotExists(id)) return nullptr;
    const auto i = static_cast<size_t>(id);
    if (img[i]) return img[i];
    // A slot set after the window woke: look it up.
    GameObject* child = Child(_collections[i], "Image");
    return child ? child->GetComponent<Image>() : nullptr;
}

// Works as SlotImage does, for the count label: cache first, then a search by name.
TextLabel* CollectionWindow::SlotCountLabel(int id) const {
    if (!SlotExists(id)) return nullptr;
    const auto i = static_cast<size_t>(id);
    if (textItemCount[i]) return textItemCount[i];
    GameObject* child = Child(_collections[i], "Text_Count");
    return child ? child->GetComponent<TextLabel>() : nullptr;
}

// --- counts --------------------------------------------------------------------------------

void CollectionWindow::LoadData() {
    Log::Info("<color=blue>[CollectionWindow] LoadData()</color>");
    GameRecord& record = GameRecord::Instance();
    for (int id = 0; id < kSlots; ++id) {
        // An id without a slot is not read from the record and keeps the count it has, which is 0
        // from construction.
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

// Ignores an id without a slot, so nothing is stored for an artifact the grid lacks.
void CollectionWindow::AddCollection(int id, int count) {
    if (!SlotExists(id)) return;
    int& held = _collectionCounts[static_cast<size_t>(id)];
    // Wide arithmetic: a cheat's huge count must not wrap past the cap.
    const int64_t sum = static_cast<int64_t>(held) + count;
    // Limits the result to 0 through the cap: with a cap of 30, holding 28 and adding 5 gives 30,
    // and adding -40 gives 0. The narrowing cast is sound because both limits fit an int.
    held = static_cast<int>(std::clamp<int64_t>(sum, 0, GetItemMaxCount()));
    Update_IconText();
    GameRecord::Instance().SetArrayInt(PrefKeys::Collection_Item, id, held);
}

// Each inventory level adds ten places to the base cap, so level 3 allows 30 more than level 0.
// The level is clamped first, which keeps a damaged record from giving a negative or huge cap.
int CollectionWindow::GetItemMaxCount() const {
    const int level = std::clamp(GameRecord::Instance().Inven_Level(), 0, GameConstant::MAX_INVEN_LV);
    return level * 10 + GameConstant::MAX_COLLECTION_ITEM_COUNT;
}

// An id out of range counts as none held, so callers such as Show_ItemMsgBox need no check of
// their own.
int CollectionWindow::GetItemCount(int itemID) const {
    return InRange(itemID) ? _collectionCounts[static_cast<size_t>(itemID)] : 0;
}

bool CollectionWindow::IsMaxItem(int itemID) const {
    return GetItemCount(itemID) >= GetItemMaxCount();
}

// Stops at 0 when more copies are taken than are held: 3 less 5 leaves 0. It changes the count in
// memory only and touches neither the record nor the texts.
void CollectionWindow::DecItemCount(int itemID, int count) {
    if (!InRange(itemID)) return;
    int& held = _collectionCounts[static_cast<size_t>(itemID)];
    held = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(held) - count, 0));
}

// Counts kinds, not copies: the counts 0, 1 and 7 give 2.
int CollectionWindow::GetCount() const {
    return static_cast<int>(
        std::count_if(_collectionCounts.begin(), _collectionCounts.end(), [](int c) { return c > 0; }));
}

int CollectionWindow::GetTotalItemCount() const {
    int n = 0;
    // Adds the bool as 0 or 1, so gaps in the grid do not raise the number of kinds.
    for (int id = 0; id < kSlots; ++id) n += SlotExists(id);
    return n;
}

const std::string& CollectionWindow::GetSprite(int id) const {
    static const std::string none;
    // A missing slot is logged, while a slot without an Image gives the empty string silently.
    if (!SlotExists(id)) {
        Log::Warning("[CollectionWindow] GetSprite() - Index Error ! id = " + std::to_string(id));
        return none;
    }
    const Image* image = SlotImage(id);
    return image ? image->sprite : none;
}

// The member pointer picks the column to sum, so both totals share one loop. For example, 3 copies
// at 5 percent and 2 copies at 10 percent give 35.
int CollectionWindow::TotalPercent(int ItemParam::*percentOf) const {
    if (!_chestData) return 0;
    // Every tap asks for the per-tap total: the table is read in place, as GetItemParam reads it
    // (an artifact not in use adds nothing).
    const std::vector<ItemParam>& params = _chestData->_itemParam;
    // The table and the counts can differ in length; ids beyond the shorter one add nothing.
    const size_t slots = std::min(_collectionCounts.size(), params.size());
    int64_t total = 0;
    for (size_t id = 0; id < slots; ++id) {
        const int count = _collectionCounts[id];
        if (count <= 0 || !params[id].IsUse) continue;
        const int percent = params[id].*percentOf;
        // Widened before multiplying, so a large count times a large percent cannot overflow an
        // int. Percents of zero or less are skipped, so the total never falls.
        if (percent > 0) total += static_cast<int64_t>(count) * percent;
    }
    // Scene tables with outsized percents stop at the largest total an int holds.
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

int CollectionWindow::GetTotalGPC_Per() const {
    return TotalPercent(&ItemParam::GPC_Per);
}

int CollectionWindow::GetTotalGPS_Per() const {
    return TotalPercent(&ItemParam::GPS_Per);
}

// --- the window ----------------------------------------------------------------------------

std::string CollectionWindow::FormatTotal(int percent) {
    // Totals are sums of counts times positive percents, never below zero.
    const std::string digits = std::to_string(std::max(percent, 0));
    std::string text = " +";
    text.reserve(digits.size() + digits.size() / 3 + 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the number of digits still to come, itself included, is
        // a multiple of three. In 1234 that is true at the 2, with three left, which gives 1,234;
        // the test on i prevents a leading comma in 123.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    text += '%';
    return text;
}

// Separate from Update_UI so that AddCollection can refresh this one title without going through
// the whole grid.
void CollectionWindow::Update_IconText() {
    if (!_textIconTitle) return;
    _textIconTitle->text = std::to_string(GetCount()) + "/" + std::to_string(GetTotalItemCount());
    _textIconTitle->fontId = Font();
}

void CollectionWindow::Update_UI() {
    Update_IconText();
    if (_textTitle) {
        _textTitle->text = std::to_string(GetCount()) + "/" + std::to_string(GetTotalItemCount());
        _textTitle->fontId = Font();
    }
    if (_text_TotalGpc) {
        _text_TotalGpc->text = FormatTotal(GetTotalGPC_Per());
        _text_TotalGpc->fontId = Font();
    }
    if (_text_TotalGps) {
        _text_TotalGps->text = FormatTotal(GetTotalGPS_Per());
        _text_TotalGps->fontId = Font();
    }

    // Read once before the loop, because the cap is the same for all slots and each call asks the
    // record.
    const int max = GetItemMaxCount();
    for (int id = 0; id < kSlots; ++id) {
        if (!SlotExists(id)) continue;
        const int c = _collectionCounts[static_cast<size_t>(id)];
        // The black tint turns the icon into a silhouette until the first copy is held.
        if (Image* icon = SlotImage(id)) icon->color = c == 0 ? kUnfoundTint : kFoundTint;
        TextLabel* label = SlotCountLabel(id);
        if (!label) continue;
        // A single copy shows no number, only the coloured icon. Clearing also removes a number
        // left from an earlier refresh.
        if (c < 2) {
            label->text.clear();
            continue;
        }
        label->text = std::to_string(c);
        label->fontId = Font();
        // The full colour starts at the cap itself: with a cap of 30, 29 is white and 30 is green.
        label->color = c < max ? kCountColor : kFullCountColor;
    }
}

void CollectionWindow::ShowSources(Image* const* pictures, size_t size, int n, float rise) const {
    // Keeps n within the array, so a count larger than the pictures available shows them all and a
    // negative one shows none.
    const int shown = std::clamp(n, 0, static_cast<int>(size));
    // At least one column, since the row is found by dividing by it.
    const int columns = std::max(1, _sourceColumns);
    for (int i = 0; i < static_cast<int>(size); ++i) {
        Image* picture = pictures[i];
        if (!picture) continue;
        if (i >= shown) {
            picture->gameObject().SetActive(false);
            continue;
        }
        // Rows of up to `columns`, each centred on the pictures' parent.
        const int row = i / columns;
        // The last row may be shorter and is centred by its own length. With 8 pictures, 6 columns
        // and a spacing of 0.8, the first row runs from x -2.0 to 2.0, and the second holds two at
        // -0.4 and 0.4, one step lower.
        const int inRow = std::min(columns, shown - row * columns);
        const float x =
            (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) * 0.5f) * _sourceSpacing;
        Transform& t = picture->transform();
        t.SetLocalPosition({x, rise - static_cast<float>(row) * _sourceSpacing, t.localPosition().z});
        picture->gameObject().SetActive(true);
    }
}

void CollectionWindow::Show_ItemMsgBox(int itemID) {
    // Also covers an id out of range. The box is hidden rather than left alone, so it cannot go on
    // showing the artifact opened before.
    if (GetItemCount(itemID) == 0) {
        if (_msgBox_itemDesc) _msgBox_itemDesc->SetActive(false);
        return;
    }
    if (_msgBox_itemDesc)
        if (GameObject* picture = Child(_msgBox_itemDesc, "Image"))
            if (auto* image = picture->GetComponent<Image>()) image->sprite = GetSprite(itemID);
    if (_text_itemName) {
        _text_itemName->text = _chestData ? _chestData->GetItemName(itemID) : std::string();
        _text_itemName->fontId = DynamicFont();
    }
    if (_text_itemDesc) {
        _text_itemDesc->text = _chestData ? _chestData->GetItemDesc(itemID) : std::string();
        _text_itemDesc->fontId = DynamicFont();
    }

    // The chest grades that drop it, closed.
    int chests = 0;
    // FindChest has to run before the lines below, which read the chest data's result fields for
    // this artifact.
    if (_chestData && _chestData->FindChest(itemID) != -1) {
        // Limited to the pictures the scene provides; further chests are not shown.
        chests = std::min(_chestData->_chestCount_ItemFounded, static_cast<int>(_itemInfo_Chest.size()));
        for (int i = 0; i < chests; ++i) {
            Image* picture = _itemInfo_Chest[static_cast<size_t>(i)];
            if (!picture) continue;
            const auto at = static_cast<size_t>(i);
            picture->sprite = _chestSpriteData
                                  ? _chestSpriteData->Get_Sprite(_chestData->_chestType_ItemFounded[at],
                                                                 false, _chestData->_chestLv_ItemFounded[at])
                                  : std::string();
        }
    }
    ShowSources(_itemInfo_Chest.data(), _itemInfo_Chest.size(), chests);

    // The enemy kinds that drop it.
    int npcs = 0;
    // As with the chests, the search comes first and the manager's fields are read after it.
    if (_npcManager && _npcManager->Find_NpcID(itemID) != -1) {
        npcs = std::clamp(_npcManager->_npcCount_ItemFounded, 0, kNpcSources);
        const std::vector<std::string>& pictures = _npcManager->_sprite_Npc;
        for (int i = 0; i < npcs; ++i) {
            // A negative kind turns into a huge unsigned number, so the one comparison with the
            // list's size rejects it as well as a kind past the end.
            const auto kind = static_cast<size_t>(_npcManager->_npcID_ItemFounded[static_cast<size_t>(i)]);
            if (Image* picture = _itemInfo_Npc[static_cast<size_t>(i)])
                picture->sprite = kind < pictures.size() ? pictures[kind] : std::string();
        }
    }
    // An artifact that no chest drops (an enemy's trophy) shows its enemies on the chests' row
    // rather than under an empty one.
    float rise = 0;
    // The distance between the two parents moves the enemy pictures up: with the chests' row at y
    // 1.0 and the enemies' at -0.5, rise is 1.5. If a first picture or a parent is missing, rise
    // stays 0 and they keep their own row.
    if (chests == 0 && !_itemInfo_Chest.empty() && _itemInfo_Chest[0] && _itemInfo_Npc[0]) {
        const Transform* chestRow = _itemInfo_Chest[0]->transform().parent();
        const Transform* npcRow = _itemInfo_Npc[0]->transform().parent();
        if (chestRow && npcRow) rise = chestRow->position().y - npcRow->position().y;
    }
    ShowSources(_itemInfo_Npc.data(), _itemInfo_Npc.size(), npcs, rise);

    // Shown last, when the texts and both rows of pictures already belong to this artifact.
    if (_msgBox_itemDesc) _msgBox_itemDesc->SetActive(true);
}

void CollectionWindow::OnButton_ItemMsgBox_Close() {
    if (_msgBox_itemDesc) _msgBox_itemDesc->SetActive(false);
}

}  // namespace nc
