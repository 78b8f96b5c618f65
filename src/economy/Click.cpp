#include "economy/Click.h"
#include "economy/CollectionCounts.h"
#include "economy/CoolTimeState.h"
#include "economy/MainScreenLinks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/ComposeText.h"
#include "core/CurrencyConverter.h"
#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "core/PrefKeys.h"
#include "core/RebirthResets.h"
#include "economy/TreasureBox.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr int kSaveEveryAdditions = 100;
constexpr float kAutoTapSeconds = 0.08f;
constexpr float kAutoClickSeconds = 0.15f;
constexpr float kFeverTouchSeconds = 1.2f;
constexpr float kAutoTapTextAboveButton = 1.2f;
constexpr std::string_view kTapTextPool = "Prefab_Text_Click";
constexpr std::string_view kFeverTouchPool = "Effect_FeverTouch";

void PlayCoin() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->coin, true, 1.0f);
}

}  // namespace

template <class Fn>
void Click::ForEachActiveChest(Fn&& fn) const {
    for (size_t i = 0; i < _CoinBox.size(); ++i) {
        const GameObject* o = _CoinBox[i];
        if (!o || !o->activeInHierarchy()) continue;
        if (TreasureBox* box = Chest(i)) fn(*box);
    }
}

TreasureBox* Click::Chest(size_t slot) const {
    if (slot >= _CoinBox.size() || !_CoinBox[slot]) return nullptr;
    // A tap asks every slot several times. A component stays on its object for the object's
    // life, so a component found is kept for as long as the slot holds that same object (its
    // handle tells a new object at an old address apart); a slot without one asks again.
    const GameObject& o = *_CoinBox[slot];
    if (_chestBoxes.size() < _CoinBox.size()) {
        _chestBoxes.resize(_CoinBox.size(), nullptr);
        _chestHandles.resize(_CoinBox.size());
    }
    if (_chestBoxes[slot] && _chestHandles[slot] == o.handle()) return _chestBoxes[slot];
    _chestBoxes[slot] = o.GetComponent<TreasureBox>();
    _chestHandles[slot] = o.handle();
    return _chestBoxes[slot];
}

// --- lifecycle -----------------------------------------------------------------------------

void Click::OnEnable() {
    // Gold lives here between the periodic saves, and the chests' fever taps in the chests: the
    // record's Save() asks us for both.
    GameRecord::Instance().RegisterSaveStep("Click", GameRecord::SaveRank::Click, *this, [this] {
        SaveData();
        SaveData_FeverGage();
    });
}

void Click::OnDisable() {
    GameRecord::Instance().UnregisterSaveStep("Click", *this);
}

void Click::Start() {
    _canvas = world().Find("Canvas");
    if (GameObject* o = world().Find("UI Manager")) _uiManager = o->GetComponent<WalletScreen>();
    LoadData();
    _isAutoTap = false;
    Update_UI();
    RebirthResets::Register("Click", RebirthResets::Rank::Click, *this, [this] { RebirthReset(); });
}

WalletScreen* Click::UI() {
    if (!_uiManager)
        if (GameObject* o = world().Find("UI Manager")) _uiManager = o->GetComponent<WalletScreen>();
    return _uiManager;
}

bool Click::IsBlitzRunning() const {
    const BlitzGauge* blitz = _uiManager ? _uiManager->BlitzButton() : nullptr;
    return blitz && blitz->IsCoolTime();
}

bool Click::IsClick10Running() const {
    return _coolTimeButton_Click10 && _coolTimeButton_Click10->IsCoolTime();
}

const Touch* Click::FirstTouch(const Input& input) {
    // The frame's list puts the fingers that changed first; the first finger is the lowest id.
    const Touch* first = nullptr;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        if (!first || t.fingerId < first->fingerId) first = &t;
    }
    return first;
}

Vector3 Click::PointerWorld() {
    if (const Touch* t = FirstTouch(world().input())) {
        Vector3 p = world().camera().ScreenToWorldPoint(t->position);
        _lastPointer = {p.x, p.y, 0};
    }
    return _lastPointer;
}

void Click::Update(float /*deltaSeconds*/) {
    Input& input = world().input();
    if (input.touchCount() <= 0) return;
    const Touch* touch = FirstTouch(input);
    if (!touch) return;
    if (input.IsPointerOverUI(touch->fingerId)) return;
    if (touch->phase != TouchPhase::Began) return;

    const Vector3 point = world().camera().ScreenToWorldPoint(touch->position);
    _lastPointer = {point.x, point.y, 0};
    RaycastHit2D hit = world().physics().Raycast(point.xy(), {0, 0});
    if (!hit) {
        OnClick_Gold();
        return;
    }
    GameObject& target = hit.collider->gameObject();
    if (target.name().find("chest") == std::string::npos) return;  // the map answers its own presses
    if (TreasureBox* box = target.GetComponent<TreasureBox>()) box->Open();
}

// --- wallet --------------------------------------------------------------------------------

void Click::RefreshGoldCounter() {
    if (!_text_GoldScore) return;
    // Into the label's own buffer, from the purse's kept digits: a refresh on every tap allocates
    // nothing.
    _text_GoldScore->text.clear();
    CurrencyConverter::Instance().AppendCurrencyString(_text_GoldScore->text, _bigInt_Gold.ToString());
    if (LocalizationManager* loc = LocalizationManager::instance)
        _text_GoldScore->fontId = loc->GetFont_TextMesh();
}

void Click::RefreshGemCounter() {
    if (!_text_GemScore) return;
    _scratch.assign("x");
    _scratch += std::to_string(_gem);
    _text_GemScore->text = _scratch;
    if (LocalizationManager* loc = LocalizationManager::instance)
        _text_GemScore->fontId = loc->GetFont_TextMesh();
}

void Click::AddGold(const BigInteger& count) {
    _bigInt_Gold += count;
    // The purse stops at the stored gold's digit limit, so a save never holds what the next
    // load would cut.
    static const BigInteger kMaxGold = BigInteger::Parse(std::string(KeyRanges::kGoldDigitLimit, '9'));
    if (_bigInt_Gold > kMaxGold) _bigInt_Gold = kMaxGold;
    RefreshGoldCounter();
    ++_tmpCount;
    if (_tmpCount % kSaveEveryAdditions == 0) {
        _tmpCount = 0;
        SaveData();
    }
}

void Click::UseGold(const BigInteger& count) {
    _bigInt_Gold -= count;
    if (_bigInt_Gold.Sign() < 0) _bigInt_Gold = BigInteger(0);
    RefreshGoldCounter();
}

void Click::AddGem(int count) {
    // In 64 bits: a large reward on top of a full purse must clamp, not wrap.
    const int64_t sum = static_cast<int64_t>(_gem) + count;
    static std::string line;  // every chest opening adds gems: the line is composed in place
    LogInfo(line, "AddGem() _gem = ", sum);
    _gem = static_cast<int>(std::min<int64_t>(sum, GameConstant::MAX_LIMIT_GEM));
    RefreshGemCounter();
    GameRecord::Instance().SetGem(_gem);
}

bool Click::UseGem(int count) {
    if (_gem < count) return false;
    _gem -= count;
    RefreshGemCounter();
    GameRecord::Instance().SetGem(_gem);
    return true;
}

void Click::AddMagicKey(int count) {
    GameRecord& record = GameRecord::Instance();
    // Held at the stored key's top, as gems are: a drop on a full key purse must not leave a
    // count that the next load reads as out of range.
    record.SetMagicKey(std::min(SaturatingAdd(record.MagicKey(), count), GameConstant::MAX_LIMIT_GEM));
    if (WalletScreen* ui = UI()) ui->Update_MagicKey();
}

void Click::UseMagicKey_LimitedSale(int count) {
    GameRecord& record = GameRecord::Instance();
    const int left = SaturatingAdd(record.MagicKey_LimitedSale(), count == INT_MIN ? INT_MAX : -count);
    record.SetMagicKey_LimitedSale(left <= 0 ? 0 : left);
}

void Click::LoadData() {
    Log::Info("<color=blue>[Click] LoadData()</color>");
    GameRecord& record = GameRecord::Instance();
    if (!Prefs::Store().HasKey(PrefKeys::Gem)) record.SetGem(_gem);
    // The digit limit again here, before the conversion: a value that bypassed the load check
    // (a cloud record) must not cost seconds to read.
    _bigInt_Gold =
        BigInteger::Parse(Prefs::GetString(PrefKeys::Coin, PrefDefaults::Coin), KeyRanges::kGoldDigitLimit);
    _gem = record.Gem();
}

void Click::SaveData() {
    Log::Info("<color=red>[Click] SaveData()</color>");
    Prefs::SetString(PrefKeys::Coin, _bigInt_Gold.ToString());
    GameRecord::Instance().SetGem(_gem);
}

void Click::Update_UI() {
    Log::Info("[Click] Update_UI()");
    RefreshGoldCounter();
    RefreshGemCounter();
}

void Click::RebirthReset() {
    _bigInt_Gold = BigInteger(0);
    RefreshGoldCounter();
    RefreshGemCounter();
    SaveData();
    // Rebirth switches automatic tapping off, so its routine goes with the flag.
    _isAutoTap = false;
    StopCoroutine(_autoTapRoutine);
    _autoTapRoutine = {};
    ForEachActiveChest([](TreasureBox& box) { box.RebirthReset(); });
}

void Click::LevelUp_Chest(int count) {
    GameRecord& record = GameRecord::Instance();
    for (size_t i = 0; i < _CoinBox.size(); ++i) {
        TreasureBox* box = Chest(i);
        if (!box) continue;
        const int lv = std::min(box->_lv + count, GameConstant::MAX_CHEST_LV);
        box->Upgrade(lv);
        record.SetArrayInt(PrefKeys::Chest_Level, static_cast<int>(i), lv);
    }
}

// --- gold per tap --------------------------------------------------------------------------

BigInteger Click::GetGoldPerClick_Basic() const {
    const int percent = _collectionWindow ? _collectionWindow->GetTotalGPC_Per() : 0;
    std::vector<int>& key = _goldPerClickKeyNow;
    key.clear();
    for (size_t i = 0; i < _CoinBox.size(); ++i) {
        const GameObject* o = _CoinBox[i];
        const TreasureBox* box = o && o->activeInHierarchy() ? Chest(i) : nullptr;
        key.push_back(box ? box->_lv : -1);
        key.push_back(box ? box->_chestType : -1);
    }
    key.push_back(percent);
    if (_goldPerClickKnown && key == _goldPerClickKey) return _goldPerClick_Basic;

    BigInteger sum(0);
    ForEachActiveChest([&sum](TreasureBox& box) { sum += box.GetGPC(); });
    _goldPerClick_Basic = sum.AddPercent(percent);
    _goldPerClickKey.swap(key);
    _goldPerClickKnown = true;
    return _goldPerClick_Basic;
}

std::optional<int> Click::ItemScore(const World& world) {
    GameObject* o = world.Find("Click");
    const Click* click = o ? o->GetComponent<Click>() : nullptr;
    const CollectionCounts* collection = click ? click->_collectionWindow : nullptr;
    if (!collection) return std::nullopt;
    return SaturatingAdd(collection->GetTotalGPC_Per(), collection->GetTotalGPS_Per());
}

BigInteger Click::GetGoldPerClick() const {
    BigInteger gold = GetGoldPerClick_Basic();
    if (IsClick10Running()) gold *= BigInteger(10);
    if (_uiManager && _uiManager->IsClick100x()) gold *= BigInteger(100);
    return gold;
}

// --- chest counters ------------------------------------------------------------------------

int Click::GetChestCount() const {
    GameRecord& record = GameRecord::Instance();
    int count = 0;
    for (int i = 0; i < GameConstant::CHEST_COUNT; ++i)
        if (record.GetArrayInt(PrefKeys::Chest_Level, i) > 0) ++count;
    return count;
}

int Click::Get_AllChest_Level() const {
    GameRecord& record = GameRecord::Instance();
    int sum = 0;
    for (int i = 0; i < GameConstant::CHEST_COUNT; ++i)
        sum += std::max(0, record.GetArrayInt(PrefKeys::Chest_Level, i));
    return sum;
}

bool Click::IsActive_ExpandInven() const {
    GameRecord& record = GameRecord::Instance();
    for (int i = 0; i < GameConstant::CHEST_COUNT; ++i)
        if (record.GetArrayInt(PrefKeys::Chest_Level, i) > 98) return true;
    return record.TotalRebirthCount() > 0;
}

bool Click::IsActive_MagicKey() const {
    // Asked at every chest opening: the one read that may settle it first, and no count past six.
    GameRecord& record = GameRecord::Instance();
    if (record.TotalRebirthCount() > 0) return true;
    int count = 0;
    for (int i = 0; i < GameConstant::CHEST_COUNT && count <= 5; ++i)
        if (record.GetArrayInt(PrefKeys::Chest_Level, i) > 0) ++count;
    return count > 5;
}

// --- tapping -------------------------------------------------------------------------------

void Click::ShowTapText(const BigInteger& gold, Vector3 at, float rise, float riseSeconds, float fadeDelay,
                        float fadeSeconds, float returnAfter) {
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    if (!hub) return;
    GameObject* text = hub->GetObjectFromPool(kTapTextPool, Vector3::Zero(), Quaternion::Identity());
    if (!text) return;
    TextLabel* label = text->GetComponentInChildren<TextLabel>();
    // A copy taken back early (a rebirth clears the field) may still carry its last tweens.
    TweenManager& tweens = world().tweens();
    tweens.KillAll(text->handle());
    if (label && &label->gameObject() != text) tweens.KillAll(label->gameObject().handle());
    if (label) {
        if (LocalizationManager* loc = LocalizationManager::instance) label->fontId = loc->GetFont_TextMesh();
        label->color.a = 1;  // the last use faded it out
        // The amount of one tap is made for this text and dropped: its digits go to a kept buffer.
        gold.WriteDecimal(_scratch);
        label->text.assign("+");
        CurrencyConverter::Instance().AppendCurrencyString(label->text, _scratch);
    }
    text->transform().SetPosition({at.x, at.y, 0});
    text->transform().SetAsLastSibling();
    Tween::MoveBy(*text, {0, rise, 0}, riseSeconds).SetEase(Ease::Linear);
    if (label) Tween::FadeTo(*label, 0, fadeSeconds).SetDelay(fadeDelay);
    hub->ReturnObjectToPool_Delayed(text, returnAfter);
}

void Click::OnClick_Gold() {
    const Vector3 at = PointerWorld();
    const BigInteger gold = GetGoldPerClick();
    AddGold(gold);
    for (size_t i = 0; i < _CoinBox.size(); ++i)
        if (TreasureBox* box = Chest(i)) box->Create_Coin();

    // Rises 2 over 1 s; fades during its second half-second; back in the pool 1 s after the fade
    // began.
    ShowTapText(gold, at, 2.0f, 1.0f, 0.5f, 0.5f, 0.5f + 1.0f);

    if (IsClick10Running())
        if (ObjectPoolHub* hub = ObjectPoolHub::instance)
            if (GameObject* fx =
                    hub->GetObjectFromPool(kFeverTouchPool, {at.x, at.y, -5}, Quaternion::Identity()))
                hub->ReturnObjectToPool_Delayed(fx, kFeverTouchSeconds);

    Check_Fever();
    if (!_isAutoTap) PlayCoin();
    GameRecord& record = GameRecord::Instance();
    record.SetTotalTapCount(SaturatingAdd(record.TotalTapCount(), 1));
}

void Click::OnClick_Gold_AutoTap() {
    const BigInteger gold = GetGoldPerClick();
    AddGold(gold);
    for (size_t i = 0; i < _CoinBox.size(); ++i)
        if (TreasureBox* box = Chest(i)) box->Create_Coin();

    const Vector3 at{0, _autoTapButtonY + kAutoTapTextAboveButton, 0};
    ShowTapText(gold, at, 1.0f, 0.5f, 0.25f, 0.25f, 0.25f + 0.5f);

    if (IsClick10Running())
        if (ObjectPoolHub* hub = ObjectPoolHub::instance)
            if (GameObject* fx = hub->GetObjectFromPool(kFeverTouchPool, at, Quaternion::Identity()))
                hub->ReturnObjectToPool_Delayed(fx, kFeverTouchSeconds);

    Check_Fever();
    PlayCoin();  // always: the automatic taps are heard even though hand taps are not
    GameRecord& record = GameRecord::Instance();
    record.SetTotalTapCount(SaturatingAdd(record.TotalTapCount(), 1));
}

// --- fever and blitz -----------------------------------------------------------------------

void Click::Check_Fever() {
    UI();
    const bool blitz = IsBlitzRunning();
    const int taps = blitz ? 4 : 1;
    ForEachActiveChest([taps](TreasureBox& box) { box.Add_FeverTapCount(taps); });
    if (blitz) return;  // taps during a blitz do not count toward the next one
    GameRecord& record = GameRecord::Instance();
    const int count = SaturatingAdd(record.FeverTapCount(), 1);
    record.SetFeverTapCount(count);
    if (BlitzGauge* blitz = _uiManager ? _uiManager->BlitzButton() : nullptr) blitz->SetTap(count);
}

void Click::Set_BlitzButton(int Skill_Lv) {
    // In 64 bits and clamped: a level from a damaged save must not wrap the gauge.
    const int64_t tap = GameConstant::FEVER_TAP;
    const int maxTap = static_cast<int>(
        std::clamp<int64_t>((static_cast<int64_t>(Skill_Lv) * tap - tap) / -100 + tap, 1, tap));
    WalletScreen* ui = UI();
    BlitzGauge* blitz = ui ? ui->BlitzButton() : nullptr;
    if (!blitz) return;
    blitz->SetMaxTap(maxTap);
    blitz->SetTap(GameRecord::Instance().FeverTapCount());
}

void Click::StartBlitz() {
    Log::Info("<color=blue>[Click] StartBlitz()</color>");
    ForEachActiveChest([](TreasureBox& box) { box.Open_Blitz(); });
    GameRecord& record = GameRecord::Instance();
    record.SetTotalBlitzCount(SaturatingAdd(record.TotalBlitzCount(), 1));
}

void Click::SaveData_FeverGage() {
    ForEachActiveChest([](TreasureBox& box) { box.SaveData(); });
}

// --- automatic tapping ---------------------------------------------------------------------

void Click::AutoTap(bool isOn) {
    // One routine at most: a second switch-on must not double the rate.
    StopCoroutine(_autoTapRoutine);
    _autoTapRoutine = {};
    _isAutoTap = isOn;
    if (isOn) _autoTapRoutine = StartCoroutine(CO_AutoTap());
}

void Click::AutoClick(bool isOn) {
    StopCoroutine(_autoClickRoutine);
    _autoClickRoutine = {};
    if (isOn) {
        Log::Info("AutoClick On");
        _autoClickRoutine = StartCoroutine(CO_AutoClick());
    } else {
        Log::Info("AutoClick Off");
    }
}

Routine Click::CO_AutoTap() {
    while (true) {
        OnClick_Gold_AutoTap();
        co_await WaitSeconds(kAutoTapSeconds);
    }
}

Routine Click::CO_AutoClick() {
    while (true) {
        OnClick_Gold();
        co_await WaitSeconds(kAutoClickSeconds);
    }
}

}  // namespace nc
