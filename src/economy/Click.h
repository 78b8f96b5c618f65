// The wallet and the tap: gold, gems, magic keys; gold per tap from the chests and the
// collection; the per-frame touch road; fever and blitz counting; auto tap and auto click.
#pragma once

#include <optional>
#include <vector>

#include "field/FieldLinks.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

namespace nc {

class TreasureBox;
class CoolTimeState;
class CollectionCounts;
class WalletScreen;

class Click : public ComponentOf<Click, FieldWallet> {
public:
    // Scene values.
    TextLabel* _text_GoldScore = nullptr;
    TextLabel* _text_GemScore = nullptr;
    std::vector<GameObject*> _CoinBox;  // the nine chests in slot order, a TreasureBox each
    CoolTimeState* _coolTimeButton_Click10 = nullptr;
    CollectionCounts* _collectionWindow = nullptr;
    int _gem = 90;  // seeds "Gem" on a fresh install
    // Where the floating auto-tap text rises (the auto-tap button's y in world units).
    float _autoTapButtonY = -3.0f;

    // Set by code.
    WalletScreen* _uiManager = nullptr;
    BigInteger _bigInt_Gold;
    bool _isAutoTap = false;
    int _tmpCount = 0;

    // Wallet.
    void AddGold(const BigInteger& count) override;
    void UseGold(const BigInteger& count);
    void AddGem(int count) override;
    bool UseGem(int count);
    void AddMagicKey(int count) override;
    void UseMagicKey_LimitedSale(int count);
    void LoadData();
    void SaveData();
    void Update_UI();
    void RebirthReset();
    void LevelUp_Chest(int count);

    // Gold per tap.
    BigInteger GetGoldPerClick_Basic() const override;
    BigInteger GetGoldPerClick() const;

    // The items leaderboard's score: the collection's total gold-per-tap plus gold-per-second
    // percent, through the wallet on "Click"; nullopt when the scene has no wallet or collection.
    static std::optional<int> ItemScore(const World& world);

    // Chest counters over slots 0 to 8.
    int GetChestCount() const;
    int Get_AllChest_Level() const;
    bool IsActive_ExpandInven() const;
    bool IsActive_MagicKey() const override;

    // Tapping.
    void OnClick_Gold() override;
    void Check_Fever();
    void Set_BlitzButton(int Skill_Lv);
    void StartBlitz();
    void AutoTap(bool isOn);
    void AutoClick(bool isOn);
    void OnClick_Gold_AutoTap();
    void SaveData_FeverGage();

    // Lifecycle.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaSeconds) override;

    // The chest component of a slot, or null.
    TreasureBox* Chest(size_t slot) const;

private:
    Routine CO_AutoTap();
    Routine CO_AutoClick();
    void ShowTapText(const BigInteger& gold, Vector3 at, float rise, float riseSeconds, float fadeDelay,
                     float fadeSeconds, float returnAfter);

    // The UI manager, looked up when it is asked for before this component has started (the UI
    // manager's own start sets the blitz button through us).
    WalletScreen* UI();
    bool IsBlitzRunning() const;
    bool IsClick10Running() const;
    // The touch that went down first this frame (lowest finger), or null.
    static const Touch* FirstTouch(const Input& input);
    // Where the pointer is on the field now, or was when last seen.
    Vector3 PointerWorld();
    void RefreshGoldCounter();
    void RefreshGemCounter();
    // Every chest of the field list that is active in the scene.
    template <class Fn>
    void ForEachActiveChest(Fn&& fn) const;

    // Gold per tap changes only when a chest on the field changes level or kind, a chest comes or
    // goes, or the collection's bonus moves: taps reuse the last sum while all of that stays.
    mutable std::vector<int> _goldPerClickKey, _goldPerClickKeyNow;
    mutable BigInteger _goldPerClick_Basic;
    mutable bool _goldPerClickKnown = false;

    // Chest(slot)'s finds, with the object each was found on.
    mutable std::vector<TreasureBox*> _chestBoxes;
    mutable std::vector<ObjectHandle> _chestHandles;

    RoutineHandle _autoTapRoutine, _autoClickRoutine;
    Vector3 _lastPointer{0, 0, 0};
    std::string _scratch;  // reused for counter texts
    GameObject* _canvas = nullptr;
};

}  // namespace nc
