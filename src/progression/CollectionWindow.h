// The artifact collection: the copies held of each artifact, capped by the inventory level, and
// the gold-per-tap and gold-per-second percents they add, with the window that shows them: a grid
// of slots (black while never found, a count from two copies on, green when full), the owned kinds
// out of all kinds, the two totals, and the artifact box that says where an artifact is found.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "economy/CollectionCounts.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class ChestData;
struct ItemParam;
class ChestSpriteData;
class NPCManager;
class GameObject;
class Image;
class TextLabel;
class World;

class CollectionWindow : public ComponentOf<CollectionWindow, CollectionCounts> {
public:
    static constexpr int kSlots = 200;
    static constexpr int kNpcSources = 3;
    static constexpr Color kUnfoundTint{0, 0, 0, 1};
    static constexpr Color kFoundTint{1, 1, 1, 1};
    static constexpr Color kCountColor{1, 1, 1, 1};
    static constexpr Color kFullCountColor{0.11f, 1, 0, 1};

    // Scene values. _collections holds one slot per artifact id (null: no artifact with that
    // id); a slot has the children "Image" (the icon) and "Text_Count" (the count label).
    std::vector<GameObject*> _collections = std::vector<GameObject*>(kSlots, nullptr);
    TextLabel* _textTitle = nullptr;
    TextLabel* _textIconTitle = nullptr;
    TextLabel* _text_TotalGpc = nullptr;
    TextLabel* _text_TotalGps = nullptr;
    ChestSpriteData* _chestSpriteData = nullptr;
    NPCManager* _npcManager = nullptr;  // the enemy kinds that drop an artifact, and their pictures
    // The artifact box; its child "Image" shows the artifact.
    GameObject* _msgBox_itemDesc = nullptr;
    std::vector<Image*> _itemInfo_Chest;
    std::array<Image*, kNpcSources> _itemInfo_Npc{};
    TextLabel* _text_itemName = nullptr;
    TextLabel* _text_itemDesc = nullptr;
    ChestData* _chestData = nullptr;
    // The source pictures of the box stand in centred rows this far apart, at most this many
    // to a row (a row goes down by the same step).
    float _sourceSpacing = 0.8f;
    int _sourceColumns = 6;

    // Set by code.
    std::vector<int> _collectionCounts = std::vector<int>(kSlots, 0);
    std::vector<GameObject*> t_Image = std::vector<GameObject*>(kSlots, nullptr);
    std::vector<GameObject*> t_Text_Count = std::vector<GameObject*>(kSlots, nullptr);
    std::vector<Image*> img = std::vector<Image*>(kSlots, nullptr);
    std::vector<TextLabel*> textItemCount = std::vector<TextLabel*>(kSlots, nullptr);

    // A bare slot as the window expects it: an object with an "Image" child showing the icon
    // and an empty "Text_Count" label child. The screen adds its frame and button around it.
    static GameObject* CreateSlot(World& world, GameObject* parent, std::string_view sprite);

    // Finds every slot's "Image" and "Text_Count" and keeps them with their picture and label
    // (done when the window wakes; again after slots change).
    void FindSlotParts();
    void Awake() override { FindSlotParts(); }

    void LoadData();
    void AddCollection(int id, int count) override;
    int GetItemMaxCount() const;
    int GetItemCount(int itemID) const;
    bool IsMaxItem(int itemID) const override;
    void DecItemCount(int itemID, int count);
    int GetCount() const;
    int GetTotalItemCount() const;
    // The picture of slot id; empty (with a warning) for an id outside the slots or an empty slot.
    const std::string& GetSprite(int id) const override;
    int GetTotalGPC_Per() const override;
    int GetTotalGPS_Per() const override;
    void Update_IconText();
    // Refreshes the titles, the totals and every slot; run each time the window is shown.
    void Update_UI();
    // Opens the artifact box for an owned artifact; an artifact never found opens nothing.
    void Show_ItemMsgBox(int itemID);
    void OnButton_ItemMsgBox_Close();

    bool SlotExists(int id) const {
        return id >= 0 && id < kSlots && static_cast<size_t>(id) < _collections.size() &&
               _collections[static_cast<size_t>(id)] != nullptr;
    }

    // A total as the window writes it: " +1,234%".
    static std::string FormatTotal(int percent);

private:
    // Sum over the held artifacts of count x the table's percent (parameter 2 or 3).
    int TotalPercent(int ItemParam::*percentOf) const;
    Image* SlotImage(int id) const;
    TextLabel* SlotCountLabel(int id) const;
    // Shows the first n pictures in centred rows and hides the rest.
    void ShowSources(Image* const* pictures, size_t size, int n, float rise = 0) const;
};

}  // namespace nc
