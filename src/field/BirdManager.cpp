/*
 * Sends birds out on two repeating timers and turns a downed one into an offer to take at once or
 * through a video. The bird calls a reward method, which draws the amount, opens the shared window
 * and stores the amount in a field. The take button pays from that field after a short delay,
 * while the video button closes the window and passes on a reward type. One flag blocks both kinds
 * of button while a take is pending.
 */
#include "field/BirdManager.h"

#include <algorithm>
#include <string>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "field/Bird.h"
#include "field/BoxOpenItem.h"
#include "field/FieldCrossing.h"
#include "field/FieldLinks.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr int kFieldChests = 9;  // only the first nine count
constexpr int kGemPerRebirth = 10;
constexpr int kGemRebirthCap = 80;
constexpr int kGemBase[] = {30, 40, 50};
constexpr int kGoldRebirthCap = 7;
constexpr int kGoldFactorPerRebirth = 60;
constexpr int kGoldFactorBase = 300;
constexpr int kGoldFactorSpread = 300;
constexpr int kGoldPerTapShare = 8;
constexpr int kGoldPerSecShare = 10;
constexpr int kGoldDigits = 4;  // the plain gold reward shows and pays its first four digits
constexpr float kOpenScale = 0.1f;
constexpr float kOpenSeconds = 0.35f;
constexpr float kTakeDelaySeconds = 0.05f;
const Vector3 kPopupAt{0, -1, -5};
constexpr float kFadeAtSeconds = 3.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kReturnAfterFadeSeconds = 1.5f;

using crossing::PlaySfx;

void UseLanguageFont(TextLabel& label) {
    if (const LocalizationManager* loc = LocalizationManager::instance) label.fontId = loc->GetFont();
}

GameObject* Part(GameObject* window, const char* name) {
    Transform* t = window ? window->transform().Find(std::string("Window/") + name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

BirdManager* BirdManager::instance = nullptr;

// Bird uses the result without a null test, so a manager is made when none is found. The bare one
// has no templates or window, so it shows no offer.
BirdManager* BirdManager::Instance(World& world) {
    if (instance) return instance;
    if (GameObject* o = world.Find("BirdManager"))
        if (auto* found = o->GetComponent<BirdManager>()) return instance = found;
    Log::Warning("[BirdManager] Instance() none in the scene; a bare one is made");
    return instance = world.CreateObject("BirdManager")->AddComponent<BirdManager>();
}

void BirdManager::Awake() {
    if (!instance) instance = this;
}

void BirdManager::OnDestroy() {
    // Only the registered manager clears the pointer, so a second one going away leaves the first
    // in place.
    if (instance == this) instance = nullptr;
}

void BirdManager::Start() {
    if (!_click)
        if (GameObject* o = world().Find("Click")) _click = o->GetComponent<FieldWallet>();
    if (!_autoGold)
        if (GameObject* o = world().Find("AutoGold")) _autoGold = o->GetComponent<FieldIncome>();
    StartCoroutine(CR_Create_GemBird());
    StartCoroutine(CR_Create_GoldBird());
}

void BirdManager::Update(float) {
    if (!_window_RewardGem || !_window_RewardGem->activeSelf()) return;
    const bool ready = !_isVideoReady || _isVideoReady();
    for (Button* video : {_button_Ad_Gem, _button_Ad_Gold})
        if (video) video->interactable = ready;
}

int BirdManager::ChestCount() {
    GameRecord& record = GameRecord::Instance();
    int count = 0;
    for (int i = 0; i < kFieldChests; ++i)
        if (record.GetArrayInt(PrefKeys::Chest_Level, i) > 0) ++count;
    return count;
}

float BirdManager::NextWait(float baseDelay) const {
    return baseDelay + static_cast<float>(Random::Range(0, SPAWN_JITTER_SECONDS));
}

Routine BirdManager::CR_Create_GemBird() {
    while (true) {
        co_await WaitSeconds(NextWait(_spawnDelay_Gem));
        // Chests are counted after the wait, so too few of them at this moment costs a whole new
        // interval before the next try.
        if (ChestCount() >= MIN_CHESTS) SpawnBird(_template_GemBird);
    }
}

Routine BirdManager::CR_Create_GoldBird() {
    while (true) {
        co_await WaitSeconds(NextWait(_spawnDelay_Gold));
        if (ChestCount() >= MIN_CHESTS) SpawnBird(_template_GoldBird);
    }
}

void BirdManager::SpawnBird(const GameObject* templ) {
    if (!templ) {
        Log::Warning("[BirdManager] SpawnBird() no bird template");
        return;
    }
    // No position is given here: the copy's own Start places it at an edge.
    world().Instantiate(*templ);
    ++_birdsSeen;
    PlaySfx(&SoundManager::bird_cry);
}

// Three rebirths and pick 1 give 30 + 40 = 70 gems; from eight rebirths the bonus stays at 80, so
// the top offer is 80 + 50 = 130. A negative count is taken as 0, and a pick outside 0 to 2 as the
// nearest end.
int BirdManager::GemRewardOf(int rebirthCount, int pick) {
    const int bonus = std::clamp(kGemPerRebirth * std::max(rebirthCount, 0), 0, kGemRebirthCap);
    return bonus + kGemBase[std::clamp(pick, 0, 2)];
}

// The count is clamped before the product: no rebirths give 300, two give 420, seven or more give
// 720.
int BirdManager::GoldFactorLow(int rebirthCount) {
    return std::clamp(rebirthCount, 0, kGoldRebirthCap) * kGoldFactorPerRebirth + kGoldFactorBase;
}

void BirdManager::Reward_Gem() {
    ++_birdsDowned;
    Show_GemWindow(GemRewardOf(GameRecord::Instance().TotalRebirthCount(), Random::Range(0, 3)));
}

void BirdManager::Reward_Gold() {
    ++_birdsDowned;
    const int low = GoldFactorLow(GameRecord::Instance().TotalRebirthCount());
    const int a = Random::Range(low, low + kGoldFactorSpread + 1);
    const BigInteger perTap = _click ? _click->GetGoldPerClick_Basic() : BigInteger(0);
    const BigInteger perSec = _autoGold ? _autoGold->GetGoldPerSec_Basic() : BigInteger(0);
    // One factor scales both incomes. At a = 300 the offer is worth 300 x 8 = 2400 basic taps plus
    // 300 x 10 = 3000 seconds of basic income; a missing source adds 0.
    Show_GoldWindow(perTap * a * kGoldPerTapShare + perSec * a * kGoldPerSecShare);
}

void BirdManager::ShowWindow(bool gem) {
    if (!_window_RewardGem) {
        Log::Warning("[BirdManager] no reward window");
        return;
    }
    if (GameObject* part = Part(_window_RewardGem, "Gem")) part->SetActive(gem);
    if (GameObject* part = Part(_window_RewardGem, "Gold")) part->SetActive(!gem);
    // A new offer over an open window takes the place of the old one, and of a take pending.
    _taking = false;
    // A waiting take reads the amount only when it fires, so left alone it would pay the new offer
    // and close its window. Its callback also clears _taking, so cancelling it without the reset
    // above would leave the buttons blocked.
    CancelInvoke();
    // An opening tween still running would otherwise fight over the scale with the one started
    // below.
    world().tweens().KillAll(_window_RewardGem->handle());
    _window_RewardGem->transform().SetLocalScale({kOpenScale, kOpenScale, 1});
    _window_RewardGem->SetActive(true);
    Tween::ScaleTo(*_window_RewardGem, 1.0f, kOpenSeconds).SetEase(Ease::OutQuint);
}

void BirdManager::HideWindow() {
    if (_window_RewardGem) _window_RewardGem->SetActive(false);
}

void BirdManager::Show_GemWindow(int reward_gem) {
    Log::Info("[BirdManager] Show_GemWindow()");
    ShowWindow(true);
    // Stored only after ShowWindow has cancelled a pending take, and set even when there is no
    // window.
    _gemCount = reward_gem;
    if (_text_GemReward) {
        _text_GemReward->text = "x " + std::to_string(reward_gem);
        UseLanguageFont(*_text_GemReward);
    }
}

void BirdManager::Show_GoldWindow(const BigInteger& reward_gold) {
    Log::Info("[BirdManager] Show_GoldWindow()");
    ShowWindow(false);
    _goldCount = reward_gold;
    if (GameObject* gold = Part(_window_RewardGem, "Gold"))
        if (auto* label = gold->GetComponentInChildren<TextLabel>(true)) {
            label->text = "+" + CurrencyConverter::Instance().GetCurrencyString_UI_B(reward_gold.ToString());
            UseLanguageFont(*label);
        }
}

void BirdManager::Close_GemWindow() {
    Log::Info("[BirdManager] Close_GemWindow()");
    HideWindow();
}

void BirdManager::Close_GoldWindow() {
    Log::Info("[BirdManager] Close_GoldWindow()");
    HideWindow();
}

void BirdManager::OnButton_Reward_Gem() {
    Log::Info("[BirdManager] OnButton_Reward_Gem()");
    if (_taking) return;
    _taking = true;
    PlaySfx(&SoundManager::hitButton_02);
    // The window stays open during the delay, so _taking has to hold off a second press.
    Invoke("Reward_Gem", kTakeDelaySeconds, [this] {
        _taking = false;
        Create_Item_Gem(kPopupAt, _gemCount);
        Close_GemWindow();
    });
}

void BirdManager::OnButton_Reward_Gold() {
    Log::Info("[BirdManager] OnButton_Reward_Gold()");
    if (_taking) return;
    _taking = true;
    PlaySfx(&SoundManager::hitButton_02);
    Invoke("Reward_Gold", kTakeDelaySeconds, [this] {
        _taking = false;
        Create_Item_Gold(kPopupAt, _goldCount);
        Close_GoldWindow();
    });
}

void BirdManager::OnButton_Reward_Ad_Gem() {
    Log::Info("[BirdManager] OnButton_Reward_Ad()");
    // A pending take wins; otherwise the same offer could be paid and also sent for a video.
    if (_taking) return;
    // Closing only hides the window; _gemCount stays readable through Get_Count_RewardGem.
    Close_GemWindow();
    if (_showVideoAd) _showVideoAd(REWARD_TYPE_GEM);
}

void BirdManager::OnButton_Reward_Ad_Gold() {
    Log::Info("[BirdManager] OnButton_Reward_Ad_Gold()");
    if (_taking) return;
    Close_GoldWindow();
    if (_showVideoAd) _showVideoAd(REWARD_TYPE_GOLD);
}

void BirdManager::Create_Item_Gem(Vector3 itemPosition, int count) {
    GameObject* popup = BoxOpenItem::Take(world(), "BoxOpen_Gem", itemPosition);
    if (auto* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr) box->SetGemText(count);
    // Paid even when the pool gives no pop-up; only the show is lost.
    if (_click) _click->AddGem(count);
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

void BirdManager::Create_Item_Gold(Vector3 itemPosition, const BigInteger& goldCount) {
    // The cut amount goes to both the label and the wallet, so the pop-up shows what is paid.
    const BigInteger amount = CurrencyConverter::Make_SimpleDigit(goldCount, kGoldDigits);
    GameObject* popup = BoxOpenItem::Take(world(), "BoxOpen_Gold", itemPosition);
    if (auto* box = popup ? popup->GetComponent<BoxOpenItem>() : nullptr) box->Set_Gold_Text(amount);
    if (_click) _click->AddGold(amount);
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

// The reference is taken by value, so the coroutine keeps its own copy across its waits.
Routine BirdManager::CO_ItemAnimation(PooledRef<GameObject> item) {
    co_await BoxOpenItem::RiseAndFade(item, kFadeAtSeconds, kFadeSeconds, kReturnAfterFadeSeconds);
}

}  // namespace nc
