// One chest entry of the upgrade window: unlocks its chest for a fixed gold price, then buys one
// level at a time up to the highest level, at a price that climbs steeply in bands. The chest
// on the field follows every step, so a new level raises the gold per tap at once. Unlocking
// the sixth chest of a first run tells the tutorial to present magic keys.
#pragma once

#include <string>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class Button;
class ChestData;
class ChestSpriteData;
class Click;
class Image;
class TextLabel;
class TutorialFlags;

class UpgradeChest : public ComponentOf<UpgradeChest> {
public:
    // How often the labels refresh while the entry shows.
    static constexpr float kRefreshSeconds = 0.1f;

    // Scene values.
    Click* _click = nullptr;
    TextLabel* _text_itemLevel = nullptr;
    TextLabel* _text_itemName = nullptr;
    TextLabel* _text_itemDesc = nullptr;
    TextLabel* _text_itemPrice = nullptr;
    Button* _button_Click = nullptr;
    GameObject* _imageLock = nullptr;
    int _chestId = 0;
    int _chestType = 0;
    int _level = 0;  // the first entry's starting level until its key exists
    int _unlockCost = 0;
    GameObject* _chestObject_Field = nullptr;
    ChestSpriteData* _chestSpriteData = nullptr;
    ChestData* _chestData = nullptr;
    Image* _imageChest = nullptr;
    Color _colorNormal = Color::White();
    Color _colorLock{0.25f, 0.22f, 0.2f, 1};
    // Where the level-up effects are drawn: a layer above the list (the pool keeps its copies
    // under the canvas, beneath the windows). Null: they stay where the pool put them.
    GameObject* effectLayer = nullptr;
    // Label heights for the languages whose texts run long (Russian, Vietnamese).
    float longTextHeight = 0.44f;
    float longCaptionHeight = 0.36f;

    // Set by code.
    BigInteger _cost;
    TextLabel* _text_Button = nullptr;
    TutorialFlags* _tutorialManager = nullptr;

    void LoadData();
    void SaveData();
    bool IsActiveButton();
    BigInteger Get_LevelUpCoin(int lv) const;
    BigInteger GetGPC() const;
    BigInteger GetNextGPC() const;
    void OnButton_Upgrade();
    void Update_UI();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The price rule on its own: raising a chest of this type from level lv to lv + 1.
    static BigInteger LevelUpPrice(int chestType, int lv);
    // The picture grade shown for a level (0 to 25).
    static int Get_SpriteIndex(int level);
    // The next picture milestone the level label names.
    static int Milestone(int level);
    // The level label for a level, given the level from which rebirth counts it.
    static std::string LevelLabel(int level, int rebirthActiveLevel);
    // Whether reaching this new level plays the milestone effect.
    static bool IsMilestoneLevel(int newLevel);
    // Whether the tutorial should now present magic keys.
    static bool ShouldUnlockMagicKey(bool alreadyFlagged, int totalRebirths, int ownedChests);

private:
    void Update_ChestSprite();
    void Update_ChestObject_Field();
    void Check_Unlock_MagicKey();
    void UpgradeEffect_Special();
    void UpgradeEffect_Normal();
    void ApplyLongTextSizes();

    bool _sizedForLanguage = false;
    // What the texts show now (the refresh rebuilds them only when one of these changed).
    bool _labelsShown = false;
    // The last price worked out: it depends on the type and the level only, and the button's
    // state and the dots ask for it many times between two purchases.
    const BigInteger& Price(int lv) const;
    mutable int _priceLevel = -1, _priceType = -1;
    mutable BigInteger _price;
    // The next level's gain, kept with the field chest's level and kind it was worked out for:
    // it depends on those only, and the refresh asks ten times a second.
    const BigInteger& NextGain() const;
    mutable int _nextGPCLevel = -1, _nextGPCType = -1;
    mutable BigInteger _nextGPC;
    int _shownLevel = 0, _shownType = 0, _shownRebirthLevel = 0;
    BigInteger _shownNextGPC;
};

}  // namespace nc
