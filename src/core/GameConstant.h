// The game-wide integer constants: caps, prices and thresholds that several components share.
#pragma once

namespace nc {

struct GameConstant {
    static constexpr int CHEST_COUNT = 9;  // the chests on the field, by chest id 0 to 8
    static constexpr int MAX_CHEST_SPRITE = 26;
    static constexpr int MAX_CHEST_LV = 399;
    static constexpr int FEVER_TAP = 1600;
    static constexpr int MAX_COLLECTION_ITEM_COUNT = 99;
    static constexpr int MAX_INVEN_LV = 190;
    static constexpr int MAX_LIMIT_GEM = 999999999;
    static constexpr int MAX_MAGIC_KEY_LIMITED_SALE = 180;
    static constexpr int MAX_SHOP_MAGIC_KEY_SUPPLY_SEC = 300;
    static constexpr int UNLOCK_MAGIC_KEY = 6;
    static constexpr int MAGIC_KEY_PRICE = 100;
    static constexpr int MAX_REBIRTH_LUCKY = 60;
    static constexpr int MAX_REBIRTH_CHEST_GOLD = 900;
    static constexpr int MAX_REBIRTH_CHEST_OPEN_PER = 35;
};

}  // namespace nc
