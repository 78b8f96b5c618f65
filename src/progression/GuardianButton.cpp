/*
 * Runs one guardian's entry in the window: unlocking it for gold, then buying it more time on the
 * field for gems or through a video. LoadData reads the unlock flag, which decides the buttons
 * shown and the price that counts. While the entry is enabled, one repeating call updates whether
 * the visible price can be paid, and another copies the guardian's remaining time into _showTime.
 * The gem price is worked out from that copy, so it follows the time left. Both AddTime and the
 * unlock end by saving the record.
 */
#include "progression/GuardianButton.h"

#include <string>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "field/Guardian.h"
#include "field/GuardianManager.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/ProgressionLinks.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedLookup.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr const char* kActiveCall = "Update_ActiveButton";
constexpr const char* kTimerCall = "Timer_ShowTime";
constexpr int kVideoRewardType = 1;

struct GemPrice {
    int base, step;
};
// By guardian id; any other id pays the last one's.
constexpr GemPrice kGemPrices[] = {{10, 5},  {10, 5},  {10, 5},  {20, 10},
                                   {20, 10}, {30, 20}, {50, 30}, {80, 40}};
constexpr GemPrice kOtherGemPrice{80, 40};

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetShown(Button* b, bool shown) {
    if (b) b->gameObject().SetActive(shown);
}

void SetInteractable(Button* b, bool on) {
    if (b) b->interactable = on;
}

// Leaves an equal text untouched, which matters because the timer calls this again and again with
// a value that has often not changed.
void SetText(TextLabel* label, std::string text) {
    if (label && label->text != text) label->text = std::move(text);
}

// Takes a member pointer rather than a sound, so callers need not test whether the sound manager
// exists.
void Play(Sound SoundManager::*record) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->*record, true, 1.0f);
}

// "%g"-like: 2 -> "2", 1.5 -> "1.5".
std::string Decimal(float value) {
    // to_string writes six decimals: 1.5 comes as 1.500000 and loses its zeros, and 2 is cut to
    // "2." and then loses the point. The zeros of 100 survive, because the stripping stops at the
    // point.
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

TextLabel* PriceLabel(Button* button) {
    if (!button) return nullptr;
    Transform* t = button->transform().Find("Text_Price");
    return t ? t->gameObject().GetComponent<TextLabel>() : nullptr;
}

}  // namespace

// Base price plus one step for each full kPriceStepSeconds of time left; the integer division
// drops a started step. Guardian 5 costs 30 below one full step and 30 + 20 * 2 = 70 with two.
int GuardianButton::GetCost_Gem(int guardianId, int showTime) {
    const GemPrice price = guardianId >= 0 && guardianId < static_cast<int>(std::size(kGemPrices))
                               ? kGemPrices[guardianId]
                               : kOtherGemPrice;
    return price.base + price.step * (showTime / kPriceStepSeconds);
}

int GuardianButton::GetCost_Gem() const {
    return GetCost_Gem(_Guardian_ID, _showTime);
}

// Searches by name until the manager is found and then keeps it; a failed search is repeated at
// the next call.
GuardianManager* GuardianButton::Manager() {
    if (!_guardianManager)
        if (GameObject* o = world().Find("GuardianManager"))
            _guardianManager = o->GetComponent<GuardianManager>();
    return _guardianManager;
}

// Does its lookups once. LoadData and the unlock press both call it, so the price is parsed
// whichever comes first, and an unreadable price is logged a single time.
void GuardianButton::Prepare() {
    if (_prepared) return;
    _prepared = true;
    if (!_click)
        if (GameObject* o = world().Find("Click")) _click = o->GetComponent<Click>();
    if (!BigInteger::TryParse(_unlock_Cost, _costCoin)) {
        // No price to pay is no unlock: the button stays disabled.
        Log::Error("[GuardianButton] guardian " + std::to_string(_Guardian_ID) +
                   " has no readable unlock price '" + _unlock_Cost + "'; it cannot be unlocked");
        // The negative price is a marker: IsActiveButton_Lock demands a price of at least 0, so no
        // amount of gold can meet it.
        _costCoin = BigInteger(-1);
    }
    _text_Unlock_Price = PriceLabel(_button_Unlock);
    _text_Gem_Price = PriceLabel(_button_Gem);
}

void GuardianButton::LoadData() {
    Prepare();
    _IsUnlock = GameRecord::Instance().GetArrayInt(PrefKeys::Guardian_Unlock, _Guardian_ID);
}

// True only while locked, with a readable price and enough gold; exactly enough will do. It also
// proves that _click is set, which OnButton_Unlock relies on.
bool GuardianButton::IsActiveButton_Lock() const {
    return _IsUnlock != 1 && _click && _costCoin >= BigInteger(0) && _click->_bigInt_Gold >= _costCoin;
}

bool GuardianButton::IsActiveButton_Gem() const {
    return _IsUnlock == 1 && _click && _click->_gem >= GetCost_Gem();
}

// Locked and unlocked views exclude each other: either the video and gem buttons show, or the
// unlock button and the lock with a black icon.
void GuardianButton::Update_UnlockView() {
    const bool unlocked = _IsUnlock == 1;
    SetShown(_button_Ad, unlocked);
    SetShown(_button_Gem, unlocked);
    SetShown(_button_Unlock, !unlocked);
    SetShown(_unlock, !unlocked);
    if (_image_Icon)
        if (auto* image = _image_Icon->GetComponent<Image>())
            image->color = unlocked ? Color::White() : Color{0, 0, 0, 1};
}

// Red starts below the limit; at exactly kRedBelowSeconds the time is still blue.
void GuardianButton::ShowTime() {
    if (!_text_Time) return;
    SetText(_text_Time, Guardian::TimeText(_showTime));
    _text_Time->color = _showTime < kRedBelowSeconds ? kRed : kBlue;
}

// Writes only the price that belongs to the present state, as the other button is hidden.
void GuardianButton::Update_UI() {
    ShowTime();
    if (_IsUnlock == 1) {
        if (_text_Gem_Price) {
            SetText(_text_Gem_Price, std::to_string(GetCost_Gem()));
            SetFont(_text_Gem_Price, &LocalizationManager::GetFont);
        }
    } else if (_text_Unlock_Price) {
        SetText(_text_Unlock_Price, CurrencyConverter::Instance().GetCurrencyString_UI_A(_unlock_Cost));
        SetFont(_text_Unlock_Price, &LocalizationManager::GetFont);
    }
    Update_ActiveButton();
    if (_text_Attack) {
        SetText(_text_Attack, Localized("GUARDIAN_ATTACK") + Decimal(_atk));
        SetFont(_text_Attack, &LocalizationManager::GetFont_Dynamic);
    }
}

void GuardianButton::Update_ActiveButton() {
    if (_IsUnlock == 1)
        SetInteractable(_button_Gem, IsActiveButton_Gem());
    else
        SetInteractable(_button_Unlock, IsActiveButton_Lock());
}

// A locked entry, or one whose guardian is not there, keeps the time and price last shown.
void GuardianButton::Timer_ShowTime() {
    if (_IsUnlock != 1) return;
    Guardian* guardian = _guardian.Get();
    if (!guardian) return;
    _showTime = guardian->_showTime;
    ShowTime();
    if (_text_Gem_Price) SetText(_text_Gem_Price, std::to_string(GetCost_Gem()));
}

// The flag must be loaded first, since the view and the guardian lookup depend on it.
void GuardianButton::OnEnable() {
    LoadData();
    Update_UnlockView();
    // Reset before the lookup, so an entry with no guardian on the field starts at zero time and
    // the base gem price.
    _showTime = 0;
    GuardianManager* manager = Manager();
    _guardian = _IsUnlock == 1 && manager ? manager->Get_Guardian(_Guardian_ID) : nullptr;
    Update_UI();
    InvokeRepeating(kActiveCall, 0.0f, kActiveSeconds, [this] { Update_ActiveButton(); });
    InvokeRepeating(kTimerCall, 0.0f, kTimerSeconds, [this] { Timer_ShowTime(); });
}

// Cancels by the names used in OnEnable, so enabling the entry again does not leave two sets of
// timers running.
void GuardianButton::OnDisable() {
    CancelInvoke(kActiveCall);
    CancelInvoke(kTimerCall);
}

void GuardianButton::ShowEffect(const char* pool) {
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    if (!hub) return;
    Vector3 at = _image_Icon ? _image_Icon->transform().position() : transform().position();
    // Replaces only the depth; the effect stays over the icon, or over the entry itself when it
    // has no icon.
    at.z = kEffectDepth;
    if (GameObject* effect = hub->GetObjectFromPool(pool, at, Quaternion::Identity())) {
        if (effectLayer) {
            effect->transform().SetParent(&effectLayer->transform(), true);
            effect->transform().SetAsLastSibling();
        }
        // The effect goes back to the pool after its time and is not destroyed here.
        hub->ReturnObjectToPool_Delayed(effect, kEffectSeconds);
    }
}

void GuardianButton::OnButton_Unlock() {
    Log::Info("[GuardianButton] OnButton_Unlock()");
    Prepare();
    // Checked again at the press, because the button's state is refreshed only at intervals and
    // the gold may have changed since.
    if (_IsUnlock == 1 || !IsActiveButton_Lock()) return;
    _click->UseGold(_costCoin);
    _IsUnlock = 1;
    // The flag is in the record before SaveNow at the end writes it out.
    GameRecord::Instance().SetArrayInt(PrefKeys::Guardian_Unlock, _Guardian_ID, 1);
    Update_UnlockView();
    _showTime = kUnlockSeconds;
    Update_UI();
    // Without a manager the unlock still stands, but no guardian appears yet.
    if (GuardianManager* manager = Manager())
        if (GameObject* o = manager->Create_Guardian(_Guardian_ID, _Guardian_Type))
            _guardian = o->GetComponent<Guardian>();
    ShowEffect("Upgrade_Effect_01");
    Play(&SoundManager::levelUp_02);
    Play(&SoundManager::levelUp_01);
    GameRecord::Instance().SaveNow();
}

void GuardianButton::OnButton_Gem() {
    Log::Info("[GuardianButton] OnButton_Gem()");
    if (!_click) return;
    // Fixed before paying, because AddTime raises the time on which the price depends.
    const int price = GetCost_Gem();
    // Time is added only if UseGem also reports success.
    if (_click->_gem < price || !_click->UseGem(price)) return;
    AddTime(kGemSeconds);
}

void GuardianButton::OnButton_VideoAd() {
    Log::Info("[GuardianButton] OnButton_VideoAd()");
    GameObject* o = world().Find("UI Manager");
    auto* screen = o ? o->GetComponent<GuardianAdScreen>() : nullptr;
    if (!screen) {
        Log::Warning("[GuardianButton] OnButton_VideoAd() no UI Manager to show the video");
        return;
    }
    // The screen is given this entry before the video is asked for, so it already knows which
    // guardian the request belongs to.
    screen->Set_Guardian_Ad_Button(this);
    screen->Show_VideoAd(kVideoRewardType);
}

// Adds to a guardian on the field, or creates one that starts with just the new time: with 100
// seconds left, 50 more make 150, while an absent guardian begins at 50. Without a manager no time
// is added.
void GuardianButton::AddTime(int Second) {
    GuardianManager* manager = Manager();
    Guardian* guardian = manager ? manager->Get_Guardian(_Guardian_ID) : nullptr;
    if (guardian) {
        guardian->_showTime = SaturatingAdd(guardian->_showTime, Second);
    } else if (manager) {
        if (GameObject* o = manager->Create_Guardian(_Guardian_ID, _Guardian_Type))
            if ((guardian = o->GetComponent<Guardian>())) guardian->_showTime = Second;
    }
    _guardian = guardian;
    // Copied before Update_UI, so the time and the new gem price show at once instead of at the
    // next timer run.
    if (guardian) _showTime = guardian->_showTime;
    Update_UI();
    ShowEffect("Upgrade_Effect_02");
    Play(&SoundManager::levelUp_01);
    Play(&SoundManager::levelUp_01);
    GameRecord::Instance().SaveNow();
}

}  // namespace nc
