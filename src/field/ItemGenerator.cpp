/*
 * Turns an enemy's defeat into one reward. A roll picks the kind, and that kind's method draws an
 * amount, fills in a pop-up, credits the wallet or collection, counts the drop and starts the
 * pop-up's animation. The place is stored first, because the pop-ups of whichever method runs, a
 * full artifact's replacement included, are put there. Credit does not depend on the picture:
 * without a pop-up the reward is still paid and counted.
 */
#include "field/ItemGenerator.h"

#include <string>

#include "core/ComposeText.h"
#include "core/CurrencyConverter.h"
#include "field/BoxOpenItem.h"
#include "field/FieldLinks.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {

// A drop shows its first four digits; the rest are zeros.
constexpr int kGoldDigits = 4;
constexpr float kFadeAtSeconds = 3.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kReturnAfterFadeSeconds = 1.5f;

}  // namespace

void ItemGenerator::Start() {
    // Without the table object, artifacts still drop, with an empty name and bonuses of 0.
    if (GameObject* tables = world().Find("ChestData")) _chestData = tables->GetComponent<FieldTables>();
}

void ItemGenerator::Create_NpcItem(Vector3 itemPosition, int npcLv, int itemID1, int itemID2) {
    _itemPosition = itemPosition;
    // The upper end is left out, so r is 0 to 99. With magic keys active the shares are 15% gold,
    // 10% gems, 25% keys and 50% artifact; otherwise 30% gold, 20% gems and 50% artifact.
    const int r = Random::Range(0, 100);
    if (_click && _click->IsActive_MagicKey()) {
        if (r < 15)
            Create_Gold(npcLv);
        else if (r < 25)
            Create_Gem(npcLv);
        else if (r < 50)
            Create_MagicKey();
        else
            Create_Item(npcLv, itemID1, itemID2);
    } else {
        if (r < 30)
            Create_Gold(npcLv);
        else if (r < 50)
            Create_Gem(npcLv);
        else
            Create_Item(npcLv, itemID1, itemID2);
    }
}

GameObject* ItemGenerator::TakePopup(const char* poolName) {
    GameObject* popup = BoxOpenItem::Take(world(), poolName, Vector3{});
    if (popup) popup->transform().SetPosition(_itemPosition);
    return popup;
}

void ItemGenerator::Create_Gold(int npcLv) {
    GameObject* popup = TakePopup("BoxOpen_Gold");
    // Level 10 draws 7 to 16.
    const int a = Random::Range(npcLv / 2 + 2, npcLv + 7);
    const BigInteger perTap = _click ? _click->GetGoldPerClick_Basic() : BigInteger(0);
    const BigInteger perSec = _autoGold ? _autoGold->GetGoldPerSec_Basic() : BigInteger(0);
    // With 1234 per tap, nothing per second and a = 7 this is 1234 * 56 = 69104, cut to 69100. The
    // cut amount is both shown and paid, so the two agree.
    const BigInteger amount =
        CurrencyConverter::Make_SimpleDigit(perTap * a * 8 + perSec * a * 10, kGoldDigits);
    if (auto* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr) box->Set_Gold_Text(amount);
    if (_click) _click->AddGold(amount);
    ++_drops.gold;
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

void ItemGenerator::Create_Gem(int npcLv) {
    GameObject* popup = TakePopup("BoxOpen_Gem");
    // Level 10 draws 3 to 8 gems.
    const int n = Random::Range(npcLv / 4 + 1, npcLv / 2 + 4);
    if (auto* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr) box->SetGemText(n);
    if (_click) _click->AddGem(n);
    ++_drops.gem;
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

void ItemGenerator::Create_MagicKey() {
    GameObject* popup = TakePopup("BoxOpen_Key");
    const int r = Random::Range(0, 100);
    // 70% give one key, 25% three and 5% nine, which averages 1.9 keys.
    const int keys = r < 70 ? 1 : r < 95 ? 3 : 9;
    if (auto* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr)
        box->SetMainText("+" + std::to_string(keys));
    if (_click) _click->AddMagicKey(keys);
    ++_drops.key;
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

void ItemGenerator::Create_Item(int npcLv, int itemID1, int itemID2) {
    int id = 0;
    if (itemID1 != -1) {
        id = itemID1;
        // 0 to 3 out of ten values: the second artifact comes 40% of the time when both are set.
        if (itemID2 != -1 && Random::Range(0, 10) <= 3) id = itemID2;
    }

    if (_collectionWindow && _collectionWindow->IsMaxItem(id)) {
        Log::Info("<color=red>[ItemGenerator] Item Full !!</color>");
        ++_drops.itemFull;
        // Keys too, whether or not they drop yet: the player has earned something.
        const int r = Random::Range(0, 100);
        // 30% gold, 30% gems, 40% keys.
        if (r < 30)
            Create_Gold(npcLv);
        else if (r < 60)
            Create_Gem(npcLv);
        else
            Create_MagicKey();
        // Leaving here keeps the full artifact out of the collection and out of the item count.
        return;
    }

    GameObject* popup = TakePopup("BoxOpen_Item");
    BoxOpenItem* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr;
    if (box) {
        if (box->image && _collectionWindow) box->image->sprite = _collectionWindow->GetSprite(id);
        box->SetMainText(_chestData ? _chestData->GetItemName(id) : std::string());
    }
    const int r = Random::Range(0, 10);
    // One copy 60% of the time (0 to 5), two 30% (6 to 8), three 10% (9).
    const int m = r <= 5 ? 1 : r <= 8 ? 2 : 3;
    if (box) {
        box->SetCountText(m);
        const int perTap = _chestData ? _chestData->GetItemParam(id, 2) : 0;
        const int perSec = _chestData ? _chestData->GetItemParam(id, 3) : 0;
        box->SetBonusText(perTap, perSec, ComposeText(_noBonusText, "error npc itemID = ", id));
    }
    if (_collectionWindow) _collectionWindow->AddCollection(id, m);
    ++_drops.item;
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

// The pooled reference reads empty once the pop-up went back, so a late step cannot move one
// already handed out for another drop.
Routine ItemGenerator::CO_ItemAnimation(PooledRef<GameObject> item) {
    co_await BoxOpenItem::RiseAndFade(item, kFadeAtSeconds, kFadeSeconds, kReturnAfterFadeSeconds);
}

}  // namespace nc
