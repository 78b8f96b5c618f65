// The birds: two endless timers on the scene's clock send a gem bird every 180 to 239 s and a
// gold bird every 300 to 359 s once three chests are levelled. A downed bird's reward is
// offered in one window for both kinds: taken at once, or multiplied after a rewarded video
// (gems x 3, gold x 8), which the game manager pays through the reward box. A bird downed
// while the window is open replaces the offer.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PooledRef.h"

namespace nc {

class Button;
class FieldWallet;
class FieldIncome;
class GameObject;
class TextLabel;
class World;

class BirdManager : public ComponentOf<BirdManager> {
public:
    static constexpr int REWARD_TYPE_GEM = 2;   // the video's reward types
    static constexpr int REWARD_TYPE_GOLD = 3;  // (paid by the game manager)
    static constexpr int MIN_CHESTS = 3;        // levelled chests before birds come
    static constexpr int SPAWN_JITTER_SECONDS = 60;

    // Scene values.
    const GameObject* _template_GoldBird = nullptr;
    const GameObject* _template_GemBird = nullptr;
    // The window for both kinds: its child "Window" holds the parts "Gem" and "Gold".
    GameObject* _window_RewardGem = nullptr;
    TextLabel* _text_GemReward = nullptr;
    float _spawnDelay_Gem = 180;
    float _spawnDelay_Gold = 300;
    // Found at start ("Click", "AutoGold") when not set.
    FieldWallet* _click = nullptr;
    FieldIncome* _autoGold = nullptr;

    int _gemCount = 0;
    BigInteger _goldCount{0};

    // The UI manager's rewarded video of a reward type, and whether either network has one
    // ready; set by the scene. The window's video buttons respond only while one is ready, so
    // that a press never closes the window for a video that cannot come.
    std::function<void(int Type)> _showVideoAd;
    std::function<bool()> _isVideoReady;
    Button* _button_Ad_Gem = nullptr;
    Button* _button_Ad_Gold = nullptr;

    static BirdManager* instance;
    // The scene's manager; one is made on "BirdManager" if there is none.
    static BirdManager* Instance(World& world);

    // The gem offer: the rebirth bonus (10 a rebirth, at most 80) plus 30, 40 or 50 by pick 0..2.
    static int GemRewardOf(int rebirthCount, int pick);
    // The lowest gold factor after rebirthCount rebirths; the highest is 300 more.
    static int GoldFactorLow(int rebirthCount);
    // Chests 0 to 8 with a level above 0.
    static int ChestCount();

    // A downed bird's offer, drawn now.
    void Reward_Gem();
    void Reward_Gold();

    void OnButton_Reward_Gem();
    void OnButton_Reward_Gold();
    void OnButton_Reward_Ad_Gem();
    void OnButton_Reward_Ad_Gold();
    void Show_GemWindow(int reward_gem);
    void Show_GoldWindow(const BigInteger& reward_gold);
    void Close_GemWindow();
    void Close_GoldWindow();
    void Create_Item_Gem(Vector3 itemPosition, int count);
    void Create_Item_Gold(Vector3 itemPosition, const BigInteger& goldCount);
    int Get_Count_RewardGem() const { return _gemCount; }
    const BigInteger& Get_Count_RewardGold() const { return _goldCount; }

    // Birds sent out and birds downed since the scene started.
    uint64_t birdsSeen() const { return _birdsSeen; }
    uint64_t birdsDowned() const { return _birdsDowned; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update(float deltaSeconds) override;

private:
    Routine CR_Create_GemBird();
    Routine CR_Create_GoldBird();
    // Waits one interval of the timer with this base, then sends the bird if enough chests stand.
    float NextWait(float baseDelay) const;
    void SpawnBird(const GameObject* templ);
    void ShowWindow(bool gem);
    void HideWindow();
    Routine CO_ItemAnimation(PooledRef<GameObject> item);

    uint64_t _birdsSeen = 0;
    uint64_t _birdsDowned = 0;
    // A take pressed and not yet paid: a second press in the short wait pays nothing more.
    bool _taking = false;
};

}  // namespace nc
