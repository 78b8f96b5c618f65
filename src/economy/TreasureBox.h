// One chest on the field: its gold per tap, its fever gauge and states, its openings with
// their rewards (gold, gems, an artifact), magic keys and blitz openings.
#pragma once

#include <string_view>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace nc {

class Animator;
class Click;
class AutoGold;
class ChestData;
class ChestSpriteData;
class CollectionCounts;
class ProgressBar;
class SpriteRenderer;
class TutorialFlags;
class WalletScreen;

class TreasureBox : public ComponentOf<TreasureBox> {
public:
    enum class State { Idle = 0, Fever = 1, Open = 2 };
    enum class ChestType { Human = 0, Angel = 1, Devil = 2 };

    // Scene values.
    int _chestId = 0;
    int _lv = 0;
    int _chestType = 0;
    ProgressBar* _progressBar = nullptr;
    ChestSpriteData* _chestSpriteData = nullptr;
    CollectionCounts* _collectionWindow = nullptr;
    int _feverTapCount_Max = 300;
    Color _gageColorA = Color::FromRGBA(0x6ee06aff);
    Color _gageColorB = Color::FromRGBA(0xff7ad9ff);

    // Set by code.
    int _feverTapCount = 0;
    bool _isUseMagicKey = false;
    State _state = State::Idle;
    BigInteger _bigInteger_GPC;
    Click* _click = nullptr;
    AutoGold* _autoGold = nullptr;
    ChestData* _chestData = nullptr;
    // Plays the look of each state (the fever bounce and glow); the chest works without one.
    Animator* _animator = nullptr;
    SpriteRenderer* _spriteRenderer = nullptr;
    TutorialFlags* _tutorialManager = nullptr;
    // The animator's trigger as last set ("Idle", "Fever", "Open").
    const char* _animatorTrigger = "Idle";

    BigInteger GetGPC();
    BigInteger GetGPC(int lv) const;
    BigInteger GetNextGPC() const;
    int Get_FeverTapCount_Max() const;
    void SetLevel(int x);
    void Upgrade(int lv);
    void Open();
    void Open_Blitz();
    void Add_FeverTapCount(int x);
    void Update_Fever();
    void Create_Coin();
    void SaveData();
    void LoadData();
    void Reset();
    void RebirthReset();

    // Lifecycle and the press-and-hold repeat.
    void Start() override;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

    State state() const { return _state; }
    int level() const { return _lv; }

private:
    // The level and kind _bigInteger_GPC was worked out for: a tap asks for it again and again,
    // and it changes only with them.
    int _gpcLv = -1, _gpcType = -1;
    void SwitchToOpen();
    void SwitchToFever();
    void SwitchToIdle();
    void ReturnToIdleAfter(float seconds);
    void Create_ChestItem();
    void PayGold();
    void PayGems();
    void PayArtifact();
    void RefreshSprite();
    void RefreshGaugeColour();
    Routine CO_ReturnIdle(float seconds);
    Routine CO_Open_Blitz();
    Routine CO_ItemAnimation(GameObject* item);
    Routine CO_LongTap();

    bool IsBlitzRunning() const;
    // Borrows from the pool hub at the position; null without a hub or a free copy.
    static GameObject* TakeFromPool(std::string_view poolName, Vector3 position);
    // A pooled effect at the chest, in front of it (z -5), given back after 2 s.
    void ShowEffect(std::string_view poolName);
    // A reward pop-up at the chest, drawn above its siblings, with its old tweens gone.
    GameObject* TakePopup(std::string_view poolName);
    void ShowMagicKeyEffect();
    void PulseOpen();
    // Sets the state's trigger on the animator and clears the other two.
    void SetAnimatorTrigger(const char* trigger);

    RoutineHandle _returnRoutine, _longTapRoutine;
    WalletScreen* _uiManager = nullptr;
    TweenHandle _pulse;
    Vector3 _restScale{1, 1, 1};
};

}  // namespace nc
