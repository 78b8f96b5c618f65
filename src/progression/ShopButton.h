// An entry of the gem shop: inventory levels (each lets the collection hold 10 more copies of
// every artifact, up to a ceiling that rebirths raise) or magic keys, ten at a time from the
// limited stock that ShopTimeManager refills. The inventory opens once a chest reaches level 99,
// the keys once six chests are owned; after a rebirth both are open.
#pragma once

#include "platform/Component.h"

namespace nc {

class Button;
class Click;
class GameObject;
class TextLabel;

class ShopButton : public ComponentOf<ShopButton> {
public:
    static constexpr int kItemInven = 1;
    static constexpr int kItemMagicKey = 7;
    static constexpr int kKeysPerBuy = 10;
    static constexpr float kMagicKeyRefreshSeconds = 1.0f;
    static constexpr float kEffectSeconds = 1.0f;
    static constexpr float kEffectDepth = -5.0f;

    // Scene values.
    TextLabel* _text_ButtonNormal = nullptr;  // the price on the buy button
    TextLabel* _text_InvenDesc = nullptr;
    TextLabel* _text_InvenLv = nullptr;        // copies per artifact now and after the next level
    TextLabel* _text_InvenMaxLv = nullptr;     // level and ceiling
    TextLabel* _text_MagicKeyCount = nullptr;  // keys owned now and after buying
    TextLabel* _text_MagicKeyDesc1 = nullptr;  // keys left in the stock
    TextLabel* _text_MagicKeyDesc2 = nullptr;  // time to the next refill of a sold-out stock
    GameObject* _unLock_Desc = nullptr;        // shown while the entry is locked
    Button* _button_Normal = nullptr;
    const GameObject* _particle_LevelUp = nullptr;  // template of the buy effect
    int _itemType = kItemInven;

    // Set by code.
    Click* _click = nullptr;

    // Bound to the entry's button with the entry's item id.
    void OnClick_ShopItem(int itemID);
    // The price of the next inventory level.
    int Inven_GemCost() const;
    static int Inven_GemCost(int level);
    void BuyInven();
    void BuyMagicKey();
    // Refreshes the entry in the form of its item type.
    void Update_UI();
    void Update_UI_MagicKey();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The keys and stock the magic-key texts show (-1: none shown, or a countdown).
    int _shownKeys = -1, _shownStock = -1;
    void Update_UI_Inven();
    void PlayBuyEffect();
    Routine Corutine_MagicKey();
    RoutineHandle _magicKeyRoutine;
};

}  // namespace nc
