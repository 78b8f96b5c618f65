/*
 * Drives two separate sequences from repeating checks and stored integers. The guide moves from no
 * step to first hint, arrow and done: coroutines supply the delays, while Check_Tutorial reads
 * IsChestActive and IsQuillon to move on. The magic-key gift moves from none to due to paid: its
 * check opens the window once no other is up, and the window's button pays. Start reads the stored
 * values before it starts either sequence.
 */
#include "flow/TutorialManager.h"

#include <string>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/BoxOpenItem.h"
#include "flow/MessageBox.h"
#include "flow/UIManager.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr float kCloseDelaySeconds = 0.05f;
constexpr float kEffectSeconds = 1.0f;
constexpr float kEffectZ = -5.0f;
constexpr float kPopupFadeAtSeconds = 3.0f;
constexpr float kPopupFadeSeconds = 1.0f;
constexpr float kPopupReturnAfterFadeSeconds = 1.5f;
// The gift's two pop-ups, left and right of the centre.
constexpr Vector3 kGemPopupAt{-0.5f, -1, -5};
constexpr Vector3 kKeyPopupAt{0.5f, -1, -5};
// Where the arrow stands when no chest is on the field to point at.
constexpr Vector3 kArrowFallback{0.05f, 2.1f, 0};

// Without a localization manager the key itself is the text, so a hint reads TUTOR_01 instead of
// staying blank.
std::string Localized(const char* key) {
    const LocalizationManager* loc = LocalizationManager::instance;
    return loc ? loc->GetLocalizedValue(key) : std::string(key);
}

}  // namespace

GameObject* TutorialManager::arrowObject() const {
    return _arrowObject.Get();
}

void TutorialManager::Start() {
    _tutorialStep = GameRecord::Instance().TutorialStep();
    if (GameObject* o = world().Find("Click")) _click = o->GetComponent<Click>();
    if (GameObject* o = world().Find("UI Manager")) _UI_Manager = o->GetComponent<UIManager>();
    if (_tutorialStep == kStepNone) StartCoroutine(CO_Tutor_01());
    if (_tutorialStep == kStepNone || _tutorialStep == kStepFirstHint)
        InvokeRepeating("Check_Tutorial", 0, kCheckSeconds, [this] { Check_Tutorial(); });
    // A gift announced before a quit and never taken is announced again.
    if (Prefs::GetInt(PrefKeys::Tutorial_MagicKeyGift, kGiftNone) == kGiftDue) IsUnlockMagicKey = true;
    InvokeRepeating("Check_Unlock_MagicKey", 0, kUnlockCheckSeconds, [this] { Check_Unlock_MagicKey(); });
}

// Keeps the field that the checks read and the recorded step equal; setting just one would make
// the guide behave differently after a restart.
void TutorialManager::SetStep(int step) {
    _tutorialStep = step;
    GameRecord::Instance().SetTutorialStep(step);
}

// A missing box costs only the hint: both callers carry on, and the guide still advances.
void TutorialManager::ShowHint(const char* key) {
    if (!_msgBox_Alert) {
        Log::Warning(std::string("[TutorialManager] no hint box for ") + key);
        return;
    }
    _msgBox_Alert->SetText(Localized(key));
    _msgBox_Alert->SetPosition(_hintPosition);
    _msgBox_Alert->Show(kHintSeconds);
}

Routine TutorialManager::CO_Tutor_01() {
    co_await WaitSeconds(kFirstHintDelaySeconds);
    ShowHint("TUTOR_01");
    // The step moves only after the wait, so a quit within the first three seconds leaves it at
    // none and the next start begins the hint again.
    SetStep(kStepFirstHint);
    // The check's beat starts again here: a gauge filled before the first hint brings the
    // second one beat (0.2 s) later, not in the same frame over the first.
    CancelInvoke("Check_Tutorial");
    InvokeRepeating("Check_Tutorial", kCheckSeconds, kCheckSeconds, [this] { Check_Tutorial(); });
}

// Makes at most one transition per call. With both flags already set at step 1, one beat moves the
// guide to step 2 and the next beat, 0.2 s later, moves it to step 3.
void TutorialManager::Check_Tutorial() {
    if (_tutorialStep == kStepArrow) {
        if (!IsQuillon) return;
        // There may be no arrow yet, or none at all without a template; the guide ends either way.
        if (GameObject* arrow = _arrowObject.Get()) world().Destroy(arrow);
        _arrowObject.Reset();
        SetStep(kStepDone);
        CancelInvoke("Check_Tutorial");
    } else if (_tutorialStep == kStepFirstHint) {
        if (!IsChestActive) return;
        // The coroutine waits before it tests the step, so the change to kStepArrow on the next
        // line is in place by then.
        StartCoroutine(CO_Tutor_02());
        SetStep(kStepArrow);
    }
}

Routine TutorialManager::CO_Tutor_02() {
    co_await WaitSeconds(kSecondHintDelaySeconds);
    // A chest opened in the half second before: the guide is over and wants no arrow.
    if (_tutorialStep != kStepArrow) co_return;
    ShowHint("TUTOR_02");
    if (!_template_Arrow) {
        Log::Warning("[TutorialManager] CO_Tutor_02() has no arrow template");
        co_return;
    }
    GameObject* arrow =
        world().Instantiate(*_template_Arrow, ArrowTarget() + _arrowOffset, Quaternion::Identity());
    _arrowObject = arrow;
    Tween::MoveBy(*arrow, _arrowBob, _arrowBobSeconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

// Walks the list once. A chest in Fever wins wherever it stands, while the first active chest is
// kept as second choice: with an idle chest first and a Fever chest third, the arrow goes to the
// third.
Vector3 TutorialManager::ArrowTarget() const {
    const GameObject* tables = world().Find("ChestData");
    const ChestData* chestData = tables ? tables->GetComponent<ChestData>() : nullptr;
    if (!chestData) return kArrowFallback;
    const TreasureBox* first = nullptr;
    for (const TreasureBox* box : chestData->_chests) {
        if (!box || !box->gameObject().activeInHierarchy()) continue;
        if (box->state() == TreasureBox::State::Fever) return box->transform().position();
        if (!first) first = box;
    }
    return first ? first->transform().position() : kArrowFallback;
}

// --- the magic-key announcement ----------------------------------------------------------------

void TutorialManager::Check_Unlock_MagicKey() {
    if (!IsUnlockMagicKey) return;
    const int gift = Prefs::GetInt(PrefKeys::Tutorial_MagicKeyGift, kGiftNone);
    if (gift == kGiftPaid) {
        // A chest count that came back to six (a cloud load) is no new first run.
        IsUnlockMagicKey = false;
        return;
    }
    // Kept at once, so that a quit before the windows close still brings the announcement.
    if (gift != kGiftDue) {
        Prefs::SetInt(PrefKeys::Tutorial_MagicKeyGift, kGiftDue);
        GameRecord::Instance().SaveNow();
    }
    // With another window open the flag stays set, so the check two seconds later tries again.
    if (!_UI_Manager || !_UI_Manager->IsNoWindow()) return;
    OnShow_Unlock_MagicKey();
    // Cleared even when the announcement window is missing, so its warning does not come back
    // every two seconds. The stored due state raises the flag again at the next start.
    IsUnlockMagicKey = false;
}

// Callers accept null: hiding and showing are skipped, and the press handler then goes by the
// stored gift state alone.
GameObject* TutorialManager::GetButton() const {
    if (!_msgBox_MagicKey_Unlock) return nullptr;
    Transform* button = _msgBox_MagicKey_Unlock->transform().Find("Window/Button_Get");
    return button ? &button->gameObject() : nullptr;
}

void TutorialManager::OnShow_Unlock_MagicKey() {
    if (!_msgBox_MagicKey_Unlock) {
        Log::Warning("[TutorialManager] OnShow_Unlock_MagicKey() has no announcement window");
        return;
    }
    _msgBox_MagicKey_Unlock->SetActive(true);
    const Camera& camera = world().camera();
    // Half the width and 62.5% of the height: a 1080 by 1920 screen gives the point (540, 1200).
    Vector3 at = camera.ScreenToWorldPoint(
        {static_cast<float>(camera.pixelWidth() / 2), static_cast<float>(camera.pixelHeight()) / 1.6f});
    at.z = kEffectZ;
    if (ObjectPoolHub* hub = ObjectPoolHub::instance)
        if (GameObject* fx = hub->GetObjectFromPool("Explode_Effect_01", at, Quaternion::Identity()))
            hub->ReturnObjectToPool_Delayed(fx, kEffectSeconds);
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->levelUp_02, true, 1.0f);
    // The hidden button is also the lock: OnButton_MagicKey_Unlocked_Ok gives nothing while it is
    // inactive, until CO_DelayedButton shows it.
    if (GameObject* button = GetButton()) button->SetActive(false);
    StartCoroutine(CO_DelayedButton());
}

Routine TutorialManager::CO_DelayedButton() {
    co_await WaitSeconds(kButtonDelaySeconds);
    if (GameObject* button = GetButton()) button->SetActive(true);
}

void TutorialManager::OnButton_MagicKey_Unlocked_Ok() {
    // Before the button shows (the back key), and after the gift was taken (a second press in
    // the moment before the window closes), nothing is given.
    const GameObject* button = GetButton();
    if (button && !button->activeSelf()) return;
    if (Prefs::GetInt(PrefKeys::Tutorial_MagicKeyGift, kGiftNone) == kGiftPaid) return;
    // Marked as paid before anything is given, so a repeated press stops at the check above.
    // SaveNow follows both gifts and so covers the mark and the new amounts together.
    Prefs::SetInt(PrefKeys::Tutorial_MagicKeyGift, kGiftPaid);
    Create_Item_Gem(kGemPopupAt, kGiftGems);
    Create_Item_MagicKey(kKeyPopupAt, kGiftMagicKeys);
    GameRecord::Instance().SaveNow();
    Invoke("Close_UnlockMagicKey_MsgBox", kCloseDelaySeconds, [this] {
        Log::Info("[TutorialManager] Close_UnlockMagicKey_MsgBox()");
        if (_msgBox_MagicKey_Unlock) _msgBox_MagicKey_Unlock->SetActive(false);
    });
}

// The pop-up is only for show: when none can be taken the gems are still added, and without a
// Click the pop-up still plays.
void TutorialManager::Create_Item_Gem(Vector3 itemPosition, int count) {
    GameObject* popup = BoxOpenItem::Take(world(), "BoxOpen_Gem", itemPosition);
    if (auto* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr) box->SetGemText(count);
    if (_click) _click->AddGem(count);
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

// Works like the gem gift, except that the label is built here with a plus sign, so 150 keys read
// "+150".
void TutorialManager::Create_Item_MagicKey(Vector3 itemPosition, int count) {
    GameObject* popup = BoxOpenItem::Take(world(), "BoxOpen_Key", itemPosition);
    if (auto* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr)
        box->SetMainText("+" + std::to_string(count));
    if (_click) _click->AddMagicKey(count);
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

Routine TutorialManager::CO_ItemAnimation(PooledRef<GameObject> item) {
    co_await BoxOpenItem::RiseAndFade(item, kPopupFadeAtSeconds, kPopupFadeSeconds,
                                      kPopupReturnAfterFadeSeconds);
}

}  // namespace nc
