/*
 * Presents a reward and pays it. GetReward and GetReward_Gold take the same path: open the present
 * box on the right half, write the amount, play the sound and effect, add to the wallet, then
 * count and save. The bird's reward waits in a coroutine first and then goes through the UI
 * manager. The UI manager on the same object supplies the boxes, the label and the wallet.
 */
#include "flow/RewardBox.h"

#include <string>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "economy/Click.h"
#include "flow/UIManager.h"
#include "flow/UISounds.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {
constexpr const char* kRewardEffectPool = "Explode_Effect_01";
constexpr float kRewardEffectSeconds = 1.0f;
constexpr float kRewardEffectZ = -5.0f;
constexpr float kRewardEffectScreenHeightDivisor = 1.6f;
}  // namespace

void RewardBox::Awake() {
    if (!_uiManager) _uiManager = gameObject().GetComponent<UIManager>();
}

void RewardBox::ShowRewardBox(bool gem) {
    GameObject* box = _uiManager ? _uiManager->_msgBox_Present : nullptr;
    // The log-in box is closed first, even when there turns out to be no reward box to open.
    if (_uiManager && _uiManager->_msgBox_LogIn) _uiManager->_msgBox_LogIn->SetActive(false);
    if (!box) {
        Log::Warning("[UIManager] a reward without a reward box");
        return;
    }
    // Gem and Gold share the window and exactly one is switched on, so the half from the last
    // reward does not stay visible.
    if (Transform* window = box->transform().Find("Window")) {
        if (Transform* t = window->Find("Gem")) t->gameObject().SetActive(gem);
        if (Transform* t = window->Find("Gold")) t->gameObject().SetActive(!gem);
    }
    box->SetActive(true);
}

void RewardBox::FinishReward() {
    PlayUISound(&SoundManager::hitButton_02);
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) {
        const Camera& camera = world().camera();
        // On a 1080 by 1920 screen this is the point (540, 1200). The width is halved as a whole
        // number, so 1081 also gives 540.
        const Vector2 screen{static_cast<float>(camera.pixelWidth() / 2),
                             static_cast<float>(camera.pixelHeight()) / kRewardEffectScreenHeightDivisor};
        Vector3 at = camera.ScreenToWorldPoint(screen);
        // The depth is set after the conversion, so the effect's z does not depend on the camera.
        at.z = kRewardEffectZ;
        // The effect is borrowed: it goes back to its pool after one second, and nothing is
        // scheduled if the pool gives none.
        if (GameObject* effect = hub->GetObjectFromPool(kRewardEffectPool, at, Quaternion::Identity()))
            hub->ReturnObjectToPool_Delayed(effect, kRewardEffectSeconds);
    }
}

// Called after the wallet has been paid, so that SaveNow comes after both the payment and the
// raised count. Gem and gold rewards share this one count, which stops at its limit.
void RewardBox::CountReward() {
    PlayUISound(&SoundManager::levelUp_02);
    GameRecord& record = GameRecord::Instance();
    record.SetTotalRewardAdCount(SaturatingAdd(record.TotalRewardAdCount(), 1));
    record.SaveNow();
}

void RewardBox::GetReward(int gemCount) {
    ShowRewardBox(true);
    if (TextLabel* text = _uiManager ? _uiManager->_text_GemReward : nullptr) {
        text->text = "+" + std::to_string(gemCount);
        if (LocalizationManager* loc = LocalizationManager::instance) text->fontId = loc->GetFont();
    }
    FinishReward();
    if (Click* click = _uiManager ? _uiManager->_click : nullptr)
        click->AddGem(gemCount);
    else
        Log::Warning("[UIManager] GetReward() without a wallet");
    CountReward();
}

void RewardBox::GetReward_Gold(const BigInteger& goldCount) {
    ShowRewardBox(false);
    TextLabel* label = nullptr;
    // The gold label has no field of its own in the UI manager, so it is looked up by path each
    // time; if a step is missing, only the text is skipped.
    if (GameObject* box = _uiManager ? _uiManager->_msgBox_Present : nullptr)
        if (Transform* gold = box->transform().Find("Window/Gold"))
            label = gold->gameObject().GetComponentInChildren<TextLabel>(true);
    if (label) {
        // The amount is passed as a string of digits, as a BigInteger may exceed the built-in
        // number types.
        label->text = "+" + CurrencyConverter::Instance().GetCurrencyString_UI_B(goldCount.ToString());
        if (LocalizationManager* loc = LocalizationManager::instance) label->fontId = loc->GetFont();
    }
    FinishReward();
    if (Click* click = _uiManager ? _uiManager->_click : nullptr)
        click->AddGold(goldCount);
    else
        Log::Warning("[UIManager] GetReward_Gold() without a wallet");
    CountReward();
}

void RewardBox::Reward_Bird() {
    // Returns at once; the gems come only after the delay.
    StartCoroutine(CO_Reward_Bird());
}

Routine RewardBox::CO_Reward_Bird() {
    co_await WaitSeconds(kBirdRewardDelaySeconds);
    // The UI manager is looked up by name after the wait, not taken from _uiManager; if it is not
    // found, no gems are paid.
    if (GameObject* o = world().Find("UI Manager"))
        if (auto* ui = o->GetComponent<UIManager>()) ui->GetReward(kBirdReward_Gems);
    GameRecord::Instance().Save();
}

}  // namespace nc
