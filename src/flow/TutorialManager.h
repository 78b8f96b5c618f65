// The first-run guide on "TutorialManager": a hint 3 s after the first start, a second hint with
// an arrow bobbing over the chest once a chest's gauge is full, and the end of the guide at the
// first opening; its step is stored in "TutorialStep" and only moves forward. Apart from the
// guide, it announces the magic keys once when a first run unlocks its sixth chest, and gives
// the announcement's gift (1000 gems and 150 magic keys) once.
#pragma once

#include "economy/MainScreenLinks.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/PooledRef.h"

namespace nc {

class Click;
class MessageBox;
class UIManager;

class TutorialManager : public ComponentOf<TutorialManager, TutorialFlags> {
public:
    static constexpr int kStepNone = 0;
    static constexpr int kStepFirstHint = 1;
    static constexpr int kStepArrow = 2;
    static constexpr int kStepDone = 3;

    // The gift's stored state ("Tutorial_MagicKeyGift"): none due, announced and not yet taken,
    // taken. An announced gift that a quit left untaken is announced again at the next start;
    // a taken one never again.
    static constexpr int kGiftNone = 0;
    static constexpr int kGiftDue = 1;
    static constexpr int kGiftPaid = 2;
    static constexpr int kGiftGems = 1000;
    static constexpr int kGiftMagicKeys = 150;

    static constexpr float kFirstHintDelaySeconds = 3.0f;
    static constexpr float kSecondHintDelaySeconds = 0.5f;
    static constexpr float kHintSeconds = 5.0f;
    static constexpr float kCheckSeconds = 0.2f;
    static constexpr float kUnlockCheckSeconds = 2.0f;
    static constexpr float kButtonDelaySeconds = 3.0f;

    // Scene values.
    MessageBox* _msgBox_Alert = nullptr;            // the hints' box
    GameObject* _msgBox_MagicKey_Unlock = nullptr;  // child "Window" with the button "Button_Get"
    GameObject* _template_Arrow = nullptr;          // the second hint's arrow
    Vector3 _hintPosition{0, 3, 0};                 // where the hints pop up
    Vector3 _arrowOffset{0.05f, 0.2f, 0};           // the arrow's place above its chest
    Vector3 _arrowBob{0, -0.1f, 0};                 // one bob, relative
    float _arrowBobSeconds = 0.3f;

    // Set by code.
    int _tutorialStep = kStepNone;
    Click* _click = nullptr;
    UIManager* _UI_Manager = nullptr;

    // The arrow while it is shown, else null.
    GameObject* arrowObject() const;

    void OnButton_MagicKey_Unlocked_Ok();
    void Create_Item_Gem(Vector3 itemPosition, int count);
    void Create_Item_MagicKey(Vector3 itemPosition, int count);
    void OnShow_Unlock_MagicKey();
    // The repeating checks, public so that a test can call them between their beats.
    void Check_Tutorial();
    void Check_Unlock_MagicKey();

    void Start() override;

private:
    Routine CO_Tutor_01();
    Routine CO_Tutor_02();
    Routine CO_DelayedButton();
    Routine CO_ItemAnimation(PooledRef<GameObject> item);
    void SetStep(int step);
    void ShowHint(const char* key);
    // Where the arrow points: the chest waiting to be opened, else the first chest on the field.
    Vector3 ArrowTarget() const;
    GameObject* GetButton() const;

    PooledRef<GameObject> _arrowObject;
};

}  // namespace nc
