/*
 * Runs one treasure chest through the states idle, fever and open, and pays its reward on each
 * opening. Taps passed on by Click raise the fever count; Update_Fever compares it with the
 * level-dependent limit and makes a full idle chest ready, or opens it outright during a blitz. A
 * press, a magic key and a blitz all meet in SwitchToOpen, which draws the reward, and in
 * ReturnToIdleAfter, which closes the chest again. _isUseMagicKey must be set before SwitchToOpen,
 * because the tap reset, the luck roll and the effects read it. Level and taps come from
 * GameRecord through LoadData, while SaveData writes back the taps alone.
 */
#include "economy/TreasureBox.h"
#include "economy/CollectionCounts.h"
#include "economy/CoolTimeState.h"
#include "economy/MainScreenLinks.h"

#include <algorithm>
#include <string>

#include "core/ComposeText.h"
#include "core/CurrencyConverter.h"
#include "core/GameConstant.h"
#include "core/GameFormula.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "core/PrefKeys.h"
#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "economy/Click.h"
#include "field/BoxOpenItem.h"
#include "field/Coin.h"
#include "field/MagicKey.h"
#include "field/ProgressBar.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PooledRef.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr float kFeverReturnSeconds = 2.6f;
constexpr float kQuickReturnSeconds = 0.6f;  // magic key and blitz openings
constexpr float kEffectSeconds = 2.0f;
constexpr float kLongTapRepeatSeconds = 1.0f;
constexpr float kOpenPulseScale = 1.15f;
constexpr float kOpenPulseSeconds = 0.09f;

// Takes a pointer to the sound's member instead of the sound itself, so that callers need no
// SoundManager; without one nothing plays.
void PlaySfx(Sound SoundManager::*record) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->*record, true, 1.0f);
}

void UseLanguageFont(TextLabel* label) {
    if (!label) return;
    if (LocalizationManager* loc = LocalizationManager::instance) label->fontId = loc->GetFont();
}

}  // namespace

// --- gold per tap --------------------------------------------------------------------------

BigInteger TreasureBox::GetGPC() {
    // The sum is worked out again only when level or type differs from the pair it was made for,
    // so code that sets _lv directly needs no extra call to refresh it.
    if (_lv != _gpcLv || _chestType != _gpcType) {
        _bigInteger_GPC = GetGPC(_lv);
        _gpcLv = _lv;
        _gpcType = _chestType;
    }
    return _bigInteger_GPC;
}

// Human is the triangular number l(l+1)/2: level 3 gives (450 + 150) / 100 = 6. The factor 100
// keeps the halves whole, where 9/2 + 3/2 in integers would give 5. At level 1 the three types pay
// 1, 50 and 150.
BigInteger TreasureBox::GetGPC(int lv) const {
    const BigInteger l(lv);
    switch (static_cast<ChestType>(_chestType)) {
        case ChestType::Human:
            return (l * l * 100 / 2 + l * 100 / 2) / 100;
        case ChestType::Angel:
            return l * l + l * 49;
        case ChestType::Devil:
            return l * l * 2 + l * 148;
    }
    // A type outside the three earns nothing.
    return BigInteger(0);
}

// The gain from one more level, not the next total: a Human chest at level 3 returns 10 - 6 = 4.
BigInteger TreasureBox::GetNextGPC() const {
    return GetGPC(_lv + 1) - GetGPC(_lv);
}

// Both cuts are percentages of the same m, so they add up instead of compounding. With a base of
// 100 at level 100, m is 140; skill 11 takes off 14 and 5 rebirths take off 7, leaving 119. The
// floor of 1 keeps the division in Update_Fever valid and stops an empty gauge from counting as
// full.
int TreasureBox::Get_FeverTapCount_Max() const {
    int m = _feverTapCount_Max;
    if (_lv >= 100) m = m + m * 40 / 100;
    GameRecord& record = GameRecord::Instance();
    // Clamped so that no stored level or count can overflow the products or empty the gauge.
    const int skill = std::clamp(record.Skill_Level_04(), 1, 100);
    const int rebirths = std::clamp(record.TotalRebirthCount(), 0, GameConstant::MAX_REBIRTH_CHEST_OPEN_PER);
    return std::max(m - m * (skill - 1) / 100 - m * rebirths / 100, 1);
}

// --- level ---------------------------------------------------------------------------------

void TreasureBox::SetLevel(int x) {
    // Caps the top only, and shows a chest but does not hide one; Start, Reset and RebirthReset do
    // the hiding at level 0.
    _lv = std::min(x, GameConstant::MAX_CHEST_LV);
    if (x > 0) gameObject().SetActive(true);
}

// The picture grade and the gauge colour both follow the level, so both are refreshed here.
// Nothing is stored: the caller writes the level to the record, as Click::LevelUp_Chest does.
void TreasureBox::Upgrade(int lv) {
    SetLevel(lv);
    RefreshSprite();
    RefreshGaugeColour();
}

void TreasureBox::RefreshSprite() {
    // Does nothing until Start has found the renderer, so an earlier Upgrade is harmless; Start
    // refreshes again. A chest in fever keeps the closed picture, as just the open state selects
    // the other one.
    if (!_spriteRenderer || !_chestSpriteData) return;
    _spriteRenderer->sprite =
        _chestSpriteData->Get_Sprite(_chestType, _state == State::Open, ChestData::GradeOf(_lv));
}

void TreasureBox::RefreshGaugeColour() {
    // The colour changes at level 100, where the tap limit also rises by 40 percent.
    if (_progressBar) _progressBar->SetColor(_lv < 100 ? _gageColorA : _gageColorB);
}

// --- lifecycle -----------------------------------------------------------------------------

void TreasureBox::Start() {
    // Each lookup may find nothing, and every later use of these pointers checks for null.
    World& w = world();
    if (GameObject* o = w.Find("Click")) _click = o->GetComponent<Click>();
    if (GameObject* o = w.Find("AutoGold")) _autoGold = o->GetComponent<AutoGold>();
    if (GameObject* o = w.Find("ChestData")) _chestData = o->GetComponent<ChestData>();
    if (GameObject* o = w.Find("TutorialManager")) _tutorialManager = o->GetComponent<TutorialFlags>();
    if (GameObject* o = w.Find("UI Manager")) _uiManager = o->GetComponent<WalletScreen>();
    _spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
    _animator = gameObject().GetComponent<Animator>();
    // Taken before any pulse has run, since PulseOpen returns to this scale each time.
    _restScale = transform().localScale();

    if (_progressBar) _progressBar->SetValue(0);
    // Loading comes before the refreshes, which depend on the level. Update_Fever comes last, so a
    // stored count that is already full makes the chest ready at once.
    LoadData();
    if (_lv == 0) gameObject().SetActive(false);
    RefreshGaugeColour();
    RefreshSprite();
    Update_Fever();
}

void TreasureBox::LoadData() {
    GameRecord& record = GameRecord::Instance();
    // Only the first chest seeds its level, and only when none is stored, so a new game starts
    // with the level this chest already carries. The other chests rely on what the record returns.
    if (_chestId == 0) {
        const std::string key = std::string(PrefKeys::Chest_Level) + "0";
        if (!Prefs::Store().HasKey(key)) record.SetArrayInt(PrefKeys::Chest_Level, 0, _lv);
    }
    int lv = record.GetArrayInt(PrefKeys::Chest_Level, _chestId);
    if (lv < 0 || lv > GameConstant::MAX_CHEST_LV) {
        Log::Warning("[TreasureBox] LoadData() Chest_Level" + std::to_string(_chestId) + " = " +
                     std::to_string(lv) + " is out of range; using " +
                     std::to_string(std::clamp(lv, 0, GameConstant::MAX_CHEST_LV)));
        lv = std::clamp(lv, 0, GameConstant::MAX_CHEST_LV);
    }
    _lv = lv;
    // There is no upper check here, because Update_Fever cuts the count down to the current limit.
    int taps = record.GetArrayInt(PrefKeys::Chest_FeverTapCount, _chestId);
    if (taps < 0) {
        Log::Warning("[TreasureBox] LoadData() Chest_FeverTapCount" + std::to_string(_chestId) + " = " +
                     std::to_string(taps) + " is negative; using 0");
        taps = 0;
    }
    _feverTapCount = taps;
}

void TreasureBox::SaveData() {
    GameRecord::Instance().SetArrayInt(PrefKeys::Chest_FeverTapCount, _chestId, _feverTapCount);
}

// SwitchToIdle returns early for a chest that is already idle, so the picture and the gauge are
// refreshed explicitly afterwards.
void TreasureBox::Reset() {
    LoadData();
    gameObject().SetActive(_lv != 0);
    SwitchToIdle();
    RefreshGaugeColour();
    RefreshSprite();
    Update_Fever();
}

void TreasureBox::RebirthReset() {
    GameRecord& record = GameRecord::Instance();
    // The record is written first because LoadData below reads it back. The first chest restarts
    // at level 1 and the others at 0, which hides them in the last step.
    record.SetArrayInt(PrefKeys::Chest_Level, _chestId, _chestId == 0 ? 1 : 0);
    record.SetArrayInt(PrefKeys::Chest_FeverTapCount, _chestId, 0);
    _feverTapCount = 0;
    if (_progressBar) _progressBar->SetValue(0);
    LoadData();
    // With the taps at zero and a limit of at least 1, the Update_Fever inside this call cannot
    // make the chest ready again.
    if (_state != State::Idle) SwitchToIdle();
    RefreshSprite();
    RefreshGaugeColour();
    gameObject().SetActive(_lv != 0);
}

// --- fever ---------------------------------------------------------------------------------

bool TreasureBox::IsBlitzRunning() const {
    const BlitzGauge* blitz = _uiManager ? _uiManager->BlitzButton() : nullptr;
    return blitz && blitz->IsCoolTime();
}

void TreasureBox::Add_FeverTapCount(int x) {
    // A chest in fever is already full and ignores taps. An open one goes on counting, and those
    // taps take effect when it closes.
    if (_lv == 0 || _state == State::Fever) return;
    _feverTapCount = SaturatingAdd(_feverTapCount, x);
    Update_Fever();
}

// Any overshoot is dropped: with a limit of 120, a count of 118 plus 4 blitz taps becomes 120, not
// 122. An open chest is only capped here; SwitchToIdle calls this again once it closes.
void TreasureBox::Update_Fever() {
    const int max = Get_FeverTapCount_Max();
    if (_feverTapCount >= max) {
        _feverTapCount = max;
        if (IsBlitzRunning() && _state == State::Idle) {
            // During a blitz a full chest does not wait for its tap.
            _isUseMagicKey = false;
            SwitchToOpen();
            ReturnToIdleAfter(kQuickReturnSeconds);
        } else if (_state == State::Idle) {
            SwitchToFever();
        }
        if (_tutorialManager) _tutorialManager->IsChestActive = true;
    }
    // Reads the count after a possible opening above, which has set it to zero, so the bar then
    // shows empty instead of full.
    if (_progressBar)
        _progressBar->SetValue(
            _feverTapCount == 0 ? 0.0f : static_cast<float>(_feverTapCount) / static_cast<float>(max));
}

// --- opening -------------------------------------------------------------------------------

void TreasureBox::Open() {
    // Cleared at every attempt, so that a flag left by an earlier key opening cannot affect this
    // one.
    _isUseMagicKey = false;
    float returnDelay = kFeverReturnSeconds;
    if (_state != State::Fever) {
        // Not ready: only a magic key opens it, and only an idle chest.
        GameRecord& record = GameRecord::Instance();
        if (!_click || !_click->IsActive_MagicKey()) return;
        // All conditions are tested before the key is deducted, so pressing a chest that is
        // already open costs nothing.
        if (record.MagicKey() <= 0 || record.MagicKey_On() != 1 || _state != State::Idle) return;
        record.SetMagicKey(record.MagicKey() - 1);
        _isUseMagicKey = true;
        if (_uiManager) _uiManager->Update_MagicKey();
        ShowMagicKeyEffect();
        returnDelay = kQuickReturnSeconds;
    }
    // SwitchToOpen pays out at once; the delay only decides how long the chest stays open.
    SwitchToOpen();
    ReturnToIdleAfter(returnDelay);
}

void TreasureBox::Open_Blitz() {
    // A hidden chest takes no part in the blitz.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(CO_Open_Blitz());
}

Routine TreasureBox::CO_Open_Blitz() {
    _isUseMagicKey = false;
    // A random wait of up to half a second keeps the chests from all bursting together.
    co_await WaitSeconds(Random::Range(0.0f, 0.5f));
    const Vector3 at = transform().position();
    if (GameObject* fx = TakeFromPool("Effect_Blitz01", {at.x, at.y - 0.2f, 0}))
        ObjectPoolHub::instance->ReturnObjectToPool_Delayed(fx, kEffectSeconds);
    PlaySfx(&SoundManager::blitz);
    co_await WaitSeconds(0.3f);
    // The state is checked again after the waits: a tap may have opened the chest meanwhile, and
    // it then keeps its own pending return.
    if (_state == State::Idle || _state == State::Fever) {
        SwitchToOpen();
        ReturnToIdleAfter(kQuickReturnSeconds);
    }
}

void TreasureBox::ReturnToIdleAfter(float seconds) {
    // One pending return per chest: a new opening replaces the last one's.
    StopCoroutine(_returnRoutine);
    _returnRoutine = StartCoroutine(CO_ReturnIdle(seconds));
}

Routine TreasureBox::CO_ReturnIdle(float seconds) {
    co_await WaitSeconds(seconds);
    // Must stay the last step. During a blitz SwitchToIdle can reopen a full chest through
    // Update_Fever, and that calls ReturnToIdleAfter, which stops this same routine.
    SwitchToIdle();
}

void TreasureBox::SwitchToOpen() {
    // Guards the payout: a chest that is already open gives no second reward and is not counted
    // twice.
    if (_state == State::Open) return;
    SetAnimatorTrigger("Open");
    // Set before RefreshSprite, which picks the picture from the state.
    _state = State::Open;
    RefreshSprite();
    PulseOpen();
    Create_ChestItem();
    if (!_isUseMagicKey) {
        // A key opening keeps the taps collected so far.
        _feverTapCount = 0;
        if (_progressBar) _progressBar->SetValue(0);
    }
    if (_tutorialManager) _tutorialManager->IsQuillon = true;
    GameRecord& record = GameRecord::Instance();
    record.SetTotal_Chest_Open(SaturatingAdd(record.Total_Chest_Open(), 1));
}

void TreasureBox::SwitchToFever() {
    if (_state == State::Fever) return;
    SetAnimatorTrigger("Fever");
    // No picture refresh is needed, since idle and fever share the closed one.
    _state = State::Fever;
}

void TreasureBox::SwitchToIdle() {
    if (_state == State::Idle) return;
    SetAnimatorTrigger("Idle");
    _state = State::Idle;
    RefreshSprite();
    Update_Fever();  // taps that filled while it was open send it straight back to fever
}

void TreasureBox::SetAnimatorTrigger(const char* trigger) {
    _animatorTrigger = trigger;
    if (!_animator) return;
    // Clears the other two triggers so that only the newest request remains. The comparison is by
    // text, not by pointer.
    for (const char* t : {"Idle", "Fever", "Open"})
        if (std::string_view(t) != trigger) _animator->ResetTrigger(t);
    _animator->SetTrigger(trigger);
}

void TreasureBox::PulseOpen() {
    // A short bounce; the even yoyo ends exactly at the scale it started from.
    _pulse.Kill();
    // Killing a pulse halfway would leave the chest enlarged, so the scale is put back before the
    // next pulse starts. Two loops of 0.09 s make 0.18 s in all.
    transform().SetLocalScale(_restScale);
    _pulse = Tween::ScaleTo(gameObject(), _restScale * kOpenPulseScale, kOpenPulseSeconds)
                 .SetEase(Ease::OutQuad)
                 .SetLoops(2, LoopType::Yoyo);
}

// --- the press-and-hold repeat -------------------------------------------------------------

void TreasureBox::OnPointerDown(const PointerEvent& e) {
    if (world().input().IsPointerOverUI(e.fingerId)) return;
    Log::Info("<Color=blue>[TreasureBox] OnMouseDown()</Color>");
    // Ends the repeat of an earlier press, so that two of them never spend keys side by side.
    StopCoroutine(_longTapRoutine);
    Open();
    _longTapRoutine = StartCoroutine(CO_LongTap());
}

void TreasureBox::OnPointerUp(const PointerEvent& /*e*/) {
    StopCoroutine(_longTapRoutine);
    _longTapRoutine = {};
}

void TreasureBox::OnPointerExit(const PointerEvent& e) {
    if (world().input().IsPointerOverUI(e.fingerId)) return;
    StopCoroutine(_longTapRoutine);
    _longTapRoutine = {};
}

Routine TreasureBox::CO_LongTap() {
    while (true) {
        // Waits first because the press itself has already opened the chest. A key opening closes
        // after 0.6 s, so each one-second repeat can spend another key. After a fever opening of
        // 2.6 s, the repeats at 1 and 2 s find the chest open and do nothing.
        co_await WaitSeconds(kLongTapRepeatSeconds);
        Log::Info("<Color=purple>[TreasureBox] Update_MagicKey_LongTap()</Color>");
        Open();
    }
}

// --- pooled pieces -------------------------------------------------------------------------

GameObject* TreasureBox::TakeFromPool(std::string_view poolName, Vector3 position) {
    // Gives null without a hub, so callers that received an object may use ObjectPoolHub::instance
    // without another check.
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    return hub ? hub->GetObjectFromPool(poolName, position, Quaternion::Identity()) : nullptr;
}

void TreasureBox::ShowEffect(std::string_view poolName) {
    Vector3 at = transform().position();
    at.z = -5;
    if (GameObject* fx = TakeFromPool(poolName, at))
        ObjectPoolHub::instance->ReturnObjectToPool_Delayed(fx, kEffectSeconds);
}

GameObject* TreasureBox::TakePopup(std::string_view poolName) {
    return BoxOpenItem::Take(world(), poolName, transform().position());
}

void TreasureBox::ShowMagicKeyEffect() {
    const Vector3 chest = transform().position();
    // Without the button in the scene, the first key starts from the chest as well.
    Vector3 button = chest;
    if (GameObject* o = world().Find("Button_MagicKey")) button = o->transform().position();
    if (GameObject* key = TakeFromPool("MagicKey", button))
        if (auto* k = key->GetComponent<MagicKey>()) k->Pop();
    if (GameObject* key = TakeFromPool("MagicKey", chest))
        if (auto* k = key->GetComponent<MagicKey>()) k->Pop2();
}

void TreasureBox::Create_Coin() {
    // Click calls this for every slot on every tap, hidden chests included, so the filtering
    // happens here. The coin is only for show; Click adds the gold itself.
    if (_lv == 0 || _state != State::Idle || GameRecord::Instance().IsCoinEffect() == 0) return;
    const char* pool = nullptr;
    switch (static_cast<ChestType>(_chestType)) {
        case ChestType::Human:
            pool = "Coin_TypeA";
            break;
        case ChestType::Angel:
            pool = "Coin_TypeB";
            break;
        case ChestType::Devil:
            pool = "Coin_TypeC";
            break;
    }
    if (!pool) return;
    if (GameObject* coin = TakeFromPool(pool, transform().position()))
        if (auto* c = coin->GetComponent<Coin>()) c->Pop();
}

// --- rewards -------------------------------------------------------------------------------

void TreasureBox::Create_ChestItem() {
    // The upper bound is excluded, so gold comes at 50 percent, gems at 25 and an artifact at 25.
    const int r = Random::Range(0, 100);
    if (r < 50)
        PayGold();
    else if (r < 75)
        PayGems();
    else
        PayArtifact();
}

void TreasureBox::PayGold() {
    GameObject* popup = TakePopup("BoxOpen_Gold");
    BoxOpenItem* item = popup ? popup->GetComponent<BoxOpenItem>() : nullptr;

    // k runs from 2 to 8. With 10 gold per tap, 5 per second and k = 3 the base is 240 + 150 =
    // 390; an Angel chest makes it 507 and a Devil chest 624. The basic rates leave out the
    // tenfold and hundredfold tap boosts.
    const int k = Random::Range(2, 9);
    const BigInteger perTap = _click ? _click->GetGoldPerClick_Basic() : BigInteger(0);
    const BigInteger perSec = _autoGold ? _autoGold->GetGoldPerSec_Basic() : BigInteger(0);
    BigInteger amount = perTap * k * 8 + perSec * k * 10;
    if (_chestType == static_cast<int>(ChestType::Angel))
        amount += amount * 30 / 100;
    else if (_chestType == static_cast<int>(ChestType::Devil))
        amount += amount * 60 / 100;
    amount = CurrencyConverter::Make_SimpleDigit(amount, 4);
    if (item) item->Set_Gold_Text(amount);
    // Taken from the already simplified amount, so the two figures on the pop-up add up to what
    // the purse receives. An amount of 624 after 2 rebirths gives 62 * 2 = 124 extra. The gold is
    // paid even when no pop-up could be taken.
    const BigInteger bonus = (amount / 10) * GameRecord::Instance().TotalRebirthCount();
    if (item) item->Set_RebirthGold_Text(bonus);
    if (_click) _click->AddGold(amount + bonus);

    ShowEffect(_isUseMagicKey ? "Effect_Chest_03" : "Effect_Chest_01");
    PlaySfx(_isUseMagicKey ? &SoundManager::openChest : &SoundManager::hitButton);
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

void TreasureBox::PayGems() {
    GameObject* popup = TakePopup("BoxOpen_Gem");

    // Every 26 levels raise the top by one gem. A Devil chest at level 60 has d = 2 + 7 = 9, so
    // the draw runs from 1 to 11.
    int d = _lv / 26;
    switch (static_cast<ChestType>(_chestType)) {
        case ChestType::Human:
            d += 1;
            break;
        case ChestType::Angel:
            d += 4;
            break;
        case ChestType::Devil:
            d += 7;
            break;
    }
    const int cap = d + 2;
    static std::string line;  // every opening that pays gems: the line is composed in place
    LogInfo(line, "<color=purple>Gem Max_Count = </color>", cap);
    int g = Random::Range(1, d + 3);
    // With a cap of 11, a draw of 10 becomes 10 / 2 + 3 = 8, and in 7 of 10 cases it is drawn
    // again from 1 to 4. A cap below 6 never gets here.
    if (g >= 6 && g > cap / 2) {
        // Large handfuls are rarer than the plain draw would make them.
        g = g / 2 + 3;
        if (Random::Range(0, 10) <= 6) g = Random::Range(1, g / 2 + 1);
    }
    if (popup)
        if (auto* item = popup->GetComponent<BoxOpenItem>()) item->SetGemText(g);
    if (_click) _click->AddGem(g);

    ShowEffect(_isUseMagicKey ? "Effect_Chest_03" : "Effect_Chest_01");
    PlaySfx(_isUseMagicKey ? &SoundManager::openChest : &SoundManager::hitButton);
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

void TreasureBox::PayArtifact() {
    // -1 means the chest has no such item. When both exist each has an even chance; when neither
    // does, id stays 0 and the rest of the method works with item 0.
    const int a1 = _chestData ? _chestData->GetChestItemID_1(_chestType, _lv) : -1;
    const int a2 = _chestData ? _chestData->GetChestItemID_2(_chestType, _lv) : -1;
    int id = 0;
    if (a1 != -1 && a2 != -1)
        id = Random::Range(0, 10) < 5 ? a2 : a1;
    else if (a1 != -1)
        id = a1;
    else if (a2 != -1)
        id = a2;

    // Checked before a pop-up is taken, because PayGold and PayGems each bring their own pop-up,
    // sound and effect.
    if (_collectionWindow && _collectionWindow->IsMaxItem(id)) {
        // The collection is full of it: the chest pays gold or gems instead.
        if (Random::Range(0, 100) < 50)
            PayGold();
        else
            PayGems();
        return;
    }

    GameObject* popup = TakePopup("BoxOpen_Item");
    BoxOpenItem* item = popup ? popup->GetComponent<BoxOpenItem>() : nullptr;
    if (item) {
        if (item->image && _collectionWindow) item->image->sprite = _collectionWindow->GetSprite(id);
        // Straight into the pop-up's label: no copy of the name at every opening.
        if (_chestData)
            item->SetMainTextOf(ChestData::ItemNameKey(id));
        else
            item->SetMainText({});
        if (item->text2) {
            const int perTap = _chestData ? _chestData->GetItemParam(id, 2) : 0;
            const int perSec = _chestData ? _chestData->GetItemParam(id, 3) : 0;
            item->SetBonusText(perTap, perSec, "xxxxxxxx");
            UseLanguageFont(item->text2);
        }
        if (item->text3) item->text3->gameObject().SetActive(false);
    }

    int n = 1;
    // Only a key opening can give more than one copy. With lucky at 20 the chance is 30 percent,
    // shared as 24 for two copies and 6 for three.
    if (_isUseMagicKey) {
        const int lucky = GameFormula::Get_TotalLucky(GameRecord::Instance().TotalRebirthCount());
        if (Random::Range(0, 100) < lucky + 10) {
            n = Random::Range(0, 10) <= 7 ? 2 : 3;
            if (item) item->Set_Lucky(n);
        }
    }
    if (_collectionWindow) _collectionWindow->AddCollection(id, n);

    ShowEffect(_isUseMagicKey ? "Effect_Chest_04" : "Effect_Chest_02");
    PlaySfx(&SoundManager::openChest_02);
    if (popup) StartCoroutine(CO_ItemAnimation(popup));
}

Routine TreasureBox::CO_ItemAnimation(GameObject* item) {
    // Both flags are read once, before the wait, so a blitz that ends meanwhile does not change a
    // running animation. A blitz passes 0.5 and 0.7 s as the last two times, any other opening 1.0
    // and 1.2 s.
    const bool blitz = IsBlitzRunning();
    const bool quick = blitz || _isUseMagicKey;
    const float fade = blitz ? 0.5f : 1.0f;
    co_await BoxOpenItem::RiseAndFade(item, quick ? 2.0f : 3.0f, fade, fade + 0.2f);
}

}  // namespace nc
