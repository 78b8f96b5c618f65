#include "flow/UIManager.h"

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/EscapeGame.h"
#include "flow/TutorialManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/CollectionWindow.h"
#include "progression/MagicKeyButton.h"
#include "progression/SkillButton.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr int kPotionGems = 10;
constexpr float kAlertSeconds = 2.0f;
constexpr const char* kAlertNoGems = "ALERT_MSG1";
constexpr const char* kAlertGoldSkillLocked = "ALERT_MSG2";

constexpr const char* kBlitzEffectPool = "Effect_Blitz02";
constexpr Vector3 kBlitzEffectAt{0, 1.3f, 0};
constexpr float kBlitzShakeSeconds = 1.0f;
constexpr float kBlitzShakeStrength = 0.15f;
constexpr int kBlitzShakeVibrato = 30;
constexpr float kBlitzShakeRandomness = 90;

constexpr const char* kRewardEffectPool = "Explode_Effect_01";
constexpr float kRewardEffectSeconds = 1.0f;
constexpr float kRewardEffectZ = -5.0f;
constexpr float kRewardEffectScreenHeightDivisor = 1.6f;
constexpr int kBirdReward_Gems = 30;
constexpr float kBirdRewardDelaySeconds = 1.0f;

// The collection button's caption is laid out for a size-28 line; Japanese takes size 24.
constexpr int kCollectionCaptionChild = 2;
constexpr float kCaptionDesignSize = 28.0f;
constexpr float kCaptionJapaneseSize = 24.0f;

// Effect lengths in seconds by the level of the skill that lengthens them.
float Click10Seconds(int level) {
    return static_cast<float>(level - 1) * 0.5f + 5.5f;
}
float Auto10Seconds(int level) {
    return static_cast<float>(level * 5 + 20);
}
float AutoTapSeconds(int level) {
    return static_cast<float>(level * 2 + 8);
}
float BlitzSeconds(int level) {
    return static_cast<float>(level * 2 + 8);
}

void PlayHitItem() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->hitItem, true, 1.0f);
}

void PlayHitButton() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->hitButton_02, true, 1.0f);
}

void PlayLevelUp() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->levelUp_02, true, 1.0f);
}

bool IsShown(const GameObject* o) {
    return o && o->activeSelf();
}

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The child "Text" of a menu button, whose caption takes the selected tint with the button.
TextLabel* CaptionOf(Button* button) {
    if (!button) return nullptr;
    Transform* t = button->transform().Find("Text");
    return t ? t->gameObject().GetComponent<TextLabel>() : nullptr;
}

void Tint(Button* button, Color color) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<Image>()) image->color = color;
}

void Tint(TextLabel* label, Color color) {
    if (label) label->color = color;
}

void CountPotion() {
    GameRecord& record = GameRecord::Instance();
    record.SetTotal_Use_Potion(record.Total_Use_Potion() + 1);
}

// Writes the length and starts the timer.
void StartTimer(CoolTimeButton* button, float seconds) {
    if (!button) {
        Log::Warning("[UIManager] a potion button is missing; its effect has no timer");
        return;
    }
    button->SetCoolTime(seconds);
    button->StartCoolTime();
}

}  // namespace

void UIManager::Start() {
    // The alert line shows only while an alert runs.
    if (_text_Alert && !(_alertLeft > 0)) _text_Alert->gameObject().SetActive(false);

    if (GameObject* o = world().Find("Game Manager")) _escapeGame = o->GetComponent<EscapeGame>();
    if (GameObject* o = world().Find("TutorialManager"))
        _tutorialManager = o->GetComponent<TutorialManager>();

    // The toggles show the stored settings; loading them is not a change, so no handler runs.
    if (SoundManager* sound = SoundManager::Instance) {
        SetToggle(_toggle_Music, !sound->IsMuted_Music());
        SetToggle(_toggle_Sound, !sound->IsMuted_Sound());
    }
    GameRecord& record = GameRecord::Instance();
    SetToggle(_toggle_CoinFX, record.IsCoinEffect() == 1);
    // The guardian manager takes the same value into _Is_GuardianMove once it is on the field.
    SetToggle(_toggle_GuardianMove, record.IsGuardianMove() == 1);
    SetToggle(_toggle_Battery, record.IsBatterySave() == 1);

    // The blitz gauge takes its size from the blitz-tap skill.
    if (_click) _click->Set_BlitzButton(record.Skill_Level_08());
    // The collection's counts, which raise gold per tap and per second from the first tap on.
    if (_collectionWindow) {
        _collectionWindow->LoadData();
        _collectionWindow->Update_IconText();
    }

    if (_button_Upgrade)
        if (auto* image = _button_Upgrade->gameObject().GetComponent<Image>())
            _color_Button_Normal = image->color;
    _text_Button_Upgrade = CaptionOf(_button_Upgrade);
    _text_Button_Map = CaptionOf(_button_Map);
    if (_text_Button_Upgrade) _color_ButtonText_Normal = _text_Button_Upgrade->color;

    if (_collectionButton && Prefs::GetString(PrefKeys::System_Language) == "Japanese" &&
        _collectionButton->transform().childCount() > kCollectionCaptionChild) {
        Transform* child = _collectionButton->transform().GetChild(kCollectionCaptionChild);
        if (auto* label = child->gameObject().GetComponent<TextLabel>())
            label->fontSize *= kCaptionJapaneseSize / kCaptionDesignSize;
    }
}

void UIManager::Update(float deltaSeconds) {
    if (_isCoolTime_Click10x && !(_coolTimeButton_Click10 && _coolTimeButton_Click10->IsCoolTime())) {
        _isCoolTime_Click10x = false;
        if (_click) _click->Update_UI();
    }
    if (_isCoolTime_Auto10x && !(_coolTimeButton_Auto10 && _coolTimeButton_Auto10->IsCoolTime())) {
        _isCoolTime_Auto10x = false;
        if (_autoGold) _autoGold->Update_UI();
    }
    if (_isCoolTime_AutoTap && !(_coolTimeButton_AutoTap && _coolTimeButton_AutoTap->IsCoolTime())) {
        _isCoolTime_AutoTap = false;
        if (_click) _click->AutoTap(false);
    }

    // Without the quit dialogue's component there is no key lock to honour.
    if (world().input().GetKeyDown(KeyCode::Escape) && (!_escapeGame || _escapeGame->_IsEnableKey))
        CloseFirstWindowOnBackKey();

    if (_alertLeft > 0) {
        _alertLeft -= deltaSeconds;
        if (_alertLeft <= 0) {
            _alertLeft = 0;
            if (_text_Alert) _text_Alert->gameObject().SetActive(false);
        }
    }
}

void UIManager::OnButton_ClickGold_10() {
    if (!_click) {
        Log::Warning("[UIManager] OnButton_ClickGold_10() without a wallet");
        return;
    }
    if (!_click->UseGem(kPotionGems)) {
        ShowAlert(kAlertNoGems, kAlertSeconds);
        return;
    }
    StartTimer(_coolTimeButton_Click10, Click10Seconds(GameRecord::Instance().Skill_Level_02()));
    _isCoolTime_Click10x = true;
    _click->Update_UI();
    PlayHitItem();
    CountPotion();
}

void UIManager::OnButton_AutoGold_10() {
    if (!CheckMsgBox_Unlock_AutoCoin()) return;
    if (!_click) {
        Log::Warning("[UIManager] OnButton_AutoGold_10() without a wallet");
        return;
    }
    if (!_click->UseGem(kPotionGems)) {
        ShowAlert(kAlertNoGems, kAlertSeconds);
        return;
    }
    StartTimer(_coolTimeButton_Auto10, Auto10Seconds(GameRecord::Instance().Skill_Level_03()));
    _isCoolTime_Auto10x = true;
    if (_autoGold) _autoGold->Update_UI();
    PlayHitItem();
    CountPotion();
}

void UIManager::OnButton_AutoTap() {
    if (!_click) {
        Log::Warning("[UIManager] OnButton_AutoTap() without a wallet");
        return;
    }
    if (!_click->UseGem(kPotionGems)) {
        ShowAlert(kAlertNoGems, kAlertSeconds);
        return;
    }
    StartTimer(_coolTimeButton_AutoTap, AutoTapSeconds(GameRecord::Instance().Skill_Level_05()));
    _isCoolTime_AutoTap = true;
    _click->AutoTap(true);
    _click->Update_UI();
    PlayHitItem();
    CountPotion();
}

void UIManager::OnButton_Blitz() {
    GameRecord& record = GameRecord::Instance();
    const float seconds = BlitzSeconds(record.Skill_Level_06());
    if (_coolTimeButton_Blitz) {
        _coolTimeButton_Blitz->SetCoolTime(seconds);
        _coolTimeButton_Blitz->StartCoolTime();
    } else {
        Log::Warning("[UIManager] OnButton_Blitz() without a blitz button");
    }
    record.SetFeverTapCount(0);
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) {
        if (GameObject* effect =
                hub->GetObjectFromPool(kBlitzEffectPool, kBlitzEffectAt, Quaternion::Identity()))
            hub->ReturnObjectToPool_Delayed(effect, seconds);
    }
    PlayHitItem();
    Tween::ShakeCamera(world().camera(), kBlitzShakeSeconds, kBlitzShakeStrength, kBlitzShakeVibrato,
                       kBlitzShakeRandomness, true);
    if (_click) _click->StartBlitz();
}

void UIManager::OnButton_AutoClick() {
    _isAutoClick = !_isAutoClick;
    if (_click) _click->AutoClick(_isAutoClick);
    PlayHitItem();
}

void UIManager::OnButton_Click100x() {
    _isClick100x = !_isClick100x;
    PlayHitItem();
}

void UIManager::Reset_Potion() {
    // The per-frame check ends the effects in the next frame.
    if (_coolTimeButton_Click10) _coolTimeButton_Click10->ResetCoolTime();
    if (_coolTimeButton_Auto10) _coolTimeButton_Auto10->ResetCoolTime();
    if (_coolTimeButton_AutoTap) _coolTimeButton_AutoTap->ResetCoolTime();
    if (_coolTimeButton_Blitz) _coolTimeButton_Blitz->ResetCoolTime();
}

BlitzGauge* UIManager::BlitzButton() const {
    return _coolTimeButton_Blitz;
}

void UIManager::Update_MagicKey() {
    Log::Info("[UIManager] Update_MagicKey()");
    if (_magicKeyButton) _magicKeyButton->Update_UI();
}

bool UIManager::CheckMsgBox_Unlock_AutoCoin() {
    const int level = _goldSkill ? _goldSkill->_level : GameRecord::Instance().Skill_Level_01();
    if (level > 0) return true;
    ShowAlert(kAlertGoldSkillLocked, kAlertSeconds);
    return false;
}

void UIManager::ShowAlert(const std::string& key, float seconds) {
    if (!_text_Alert) {
        Log::Warning("[UIManager] ShowAlert() " + key + " without an alert label");
        return;
    }
    if (LocalizationManager* loc = LocalizationManager::instance) {
        _text_Alert->text = loc->GetLocalizedValue(key);
        _text_Alert->fontId = loc->GetFont_Dynamic();
    }
    _text_Alert->gameObject().SetActive(true);
    _alertLeft = seconds;
}

// --- sliding windows ------------------------------------------------------------------------

void UIManager::SlideIn(GameObject& window, float fromX) {
    // A slide-out still running would hide the window under the player once it ended.
    world().tweens().KillAll(window.handle());
    window.SetActive(true);
    window.transform().SetLocalPosition({fromX, 0, 0});
    Tween::LocalMoveX(window, 0, kSlideSeconds).SetEase(Ease::OutQuint);
}

void UIManager::SlideOut(GameObject& window, float toX) {
    world().tweens().KillAll(window.handle());
    GameObject* target = &window;
    Tween::LocalMoveX(window, toX, kSlideSeconds).OnComplete([target] {
        target->SetActive(false);
        GameRecord::Instance().Save();
    });
}

void UIManager::FadeBackIn(CanvasGroup* back) {
    if (!back) return;
    world().tweens().KillAll(back->gameObject().handle());
    back->gameObject().SetActive(true);
    Tween::FadeTo(*back, 1, kSlideSeconds);
}

void UIManager::FadeBackOut(CanvasGroup* back) {
    if (!back) return;
    world().tweens().KillAll(back->gameObject().handle());
    GameObject* target = &back->gameObject();
    Tween::FadeTo(*back, 0, kSlideSeconds).OnComplete([target] { target->SetActive(false); });
}

void UIManager::OnButton_Upgrade() {
    OnButton_Map_Close();
    if (!_upgradeWindow) {
        Log::Warning("[UIManager] OnButton_Upgrade() without an upgrade window");
        return;
    }
    if (IsShown(_upgradeWindow)) {
        OnButton_Upgrade_Close();
        return;
    }
    SlideIn(*_upgradeWindow, -kOffScreenX);
    Tint(_button_Upgrade, _color_Button_Green);
    Tint(_text_Button_Upgrade, _color_ButtonText_Selected);
    SetShown(_configButton, false);
    SetShown(_collectionButton, false);
    // The map window sliding out has played the sound already.
    if (!IsShown(_mapWindow)) PlayHitButton();
}

void UIManager::OnButton_Upgrade_Close() {
    if (!IsShown(_upgradeWindow)) return;
    SlideOut(*_upgradeWindow, -kOffScreenX);
    Tint(_button_Upgrade, _color_Button_Normal);
    Tint(_text_Button_Upgrade, _color_ButtonText_Normal);
    SetShown(_configButton, true);
    SetShown(_collectionButton, true);
    PlayHitButton();
}

void UIManager::OnButton_Map() {
    OnButton_Upgrade_Close();
    if (!_mapWindow) {
        Log::Warning("[UIManager] OnButton_Map() without a map window");
        return;
    }
    if (IsShown(_mapWindow)) {
        OnButton_Map_Close();
        return;
    }
    SlideIn(*_mapWindow, kOffScreenX);
    Tint(_button_Map, _color_Button_Green);
    Tint(_text_Button_Map, _color_ButtonText_Selected);
    SetShown(_configButton, false);
    SetShown(_collectionButton, false);
    if (!IsShown(_upgradeWindow)) PlayHitButton();
}

void UIManager::OnButton_Map_Close() {
    if (!IsShown(_mapWindow)) return;
    SlideOut(*_mapWindow, kOffScreenX);
    Tint(_button_Map, _color_Button_Normal);
    Tint(_text_Button_Map, _color_ButtonText_Normal);
    SetShown(_configButton, true);
    SetShown(_collectionButton, true);
    PlayHitButton();
}

void UIManager::OnButton_Mission() {
    if (!_missionWindow) {
        Log::Warning("[UIManager] OnButton_Mission() without a mission window");
        return;
    }
    FadeBackIn(_missionWindow_Back);
    SlideIn(*_missionWindow, -kOffScreenX);
    PlayHitButton();
}

void UIManager::OnButton_Mission_Close() {
    if (!_missionWindow) return;
    SlideOut(*_missionWindow, -kOffScreenX);
    FadeBackOut(_missionWindow_Back);
    PlayHitButton();
}

void UIManager::OnButton_Guardian() {
    if (!_guardianWindow) {
        Log::Warning("[UIManager] OnButton_Guardian() without a guardian window");
        return;
    }
    FadeBackIn(_guardianWindow_Back);
    SlideIn(*_guardianWindow, -kOffScreenX);
    PlayHitButton();
}

void UIManager::OnButton_Guardian_Close() {
    if (!_guardianWindow) return;
    SlideOut(*_guardianWindow, -kOffScreenX);
    FadeBackOut(_guardianWindow_Back);
    PlayHitButton();
}

void UIManager::OnButton_Shop() {
    if (!_shopWindow) {
        Log::Warning("[UIManager] OnButton_Shop() without a shop window");
        return;
    }
    FadeBackIn(_shopWindow_Back);
    SlideIn(*_shopWindow, kOffScreenX);
    PlayHitButton();
}

void UIManager::OnButton_Shop_Close() {
    if (!_shopWindow) return;
    SlideOut(*_shopWindow, kOffScreenX);
    FadeBackOut(_shopWindow_Back);
    PlayHitButton();
}

void UIManager::OnButton_CollectionBox() {
    if (!_collectionWindow_Frame) {
        Log::Warning("[UIManager] OnButton_CollectionBox() without a collection window");
        return;
    }
    if (_collectionWindow) _collectionWindow->Update_UI();
    SlideIn(*_collectionWindow_Frame, kOffScreenX);
    FadeBackIn(_collectionWindow_Back);
    PlayHitButton();
}

void UIManager::OnButton_CollectionBox_Close() {
    if (!_collectionWindow_Frame) return;
    if (_collectionWindow) _collectionWindow->OnButton_ItemMsgBox_Close();
    SlideOut(*_collectionWindow_Frame, kOffScreenX);
    FadeBackOut(_collectionWindow_Back);
    PlayHitButton();
}

// --- boxes shown at once ---------------------------------------------------------------------

void UIManager::OnButton_Config() {
    SetShown(_configWindow, true);
    PlayHitButton();
}

void UIManager::OnButton_Config_Close() {
    PlayHitButton();
    Invoke("Close_Config", kCloseDelaySeconds, [this] { Close_Config(); });
}

void UIManager::OnButton_LanguageWindow() {
    SetShown(_languageWindow, true);
}

void UIManager::OnButton_LanguageWindow_Close() {
    PlayHitButton();
    Invoke("Close_LanguageWindow", kCloseDelaySeconds, [this] { Close_LanguageWindow(); });
}

void UIManager::OnButton_Cheat() {
    SetShown(_configWindow, false);
    SetShown(_cheatWindow, true);
}

void UIManager::OnButton_Cheat_Close() {
    SetShown(_cheatWindow, false);
    PlayHitButton();
}

void UIManager::OnButton_Rebirth_MsgBox() {
    SetShown(_msgBox_Rebirth, true);
}

void UIManager::OnButton_RebirthBox_Close() {
    PlayHitButton();
    Invoke("Close_Rebirth_MsgBox", kCloseDelaySeconds, [this] { Close_Rebirth_MsgBox(); });
}

void UIManager::OnButton_Stat_MsgBox() {
    SetShown(_msgBox_Stat, true);
}

void UIManager::OnButton_Stat_Close() {
    PlayHitButton();
    Invoke("Close_Stat_MsgBox", kCloseDelaySeconds, [this] { Close_Stat_MsgBox(); });
}

void UIManager::OnButton_LogInBox_Close() {
    PlayHitButton();
    Invoke("Close_LogIn_MsgBox", kCloseDelaySeconds, [this] { Close_LogIn_MsgBox(); });
}

void UIManager::OnButton_Jam_20_Close() {
    PlayHitButton();
    Invoke("Close_GemBox", kCloseDelaySeconds, [this] { Close_GemBox(); });
}

void UIManager::OnButton_UnlockMagicKey_Close() {
    PlayHitButton();
    Invoke("Close_UnlockMagicKey_MsgBox", kCloseDelaySeconds, [this] { Close_UnlockMagicKey_MsgBox(); });
}

void UIManager::OnButton_CloudBox_Close() {
    PlayHitButton();
    Invoke("Close_Cloud_MsgBox", kCloseDelaySeconds, [this] { Close_Cloud_MsgBox(); });
}

void UIManager::Show_ConnectWindow() {
    SetShown(_connect_Window, true);
}
void UIManager::Close_ConnectWindow() {
    SetShown(_connect_Window, false);
}
void UIManager::Show_FailWindow() {
    SetShown(_fail_Window, true);
}
void UIManager::Close_FailWindow() {
    SetShown(_fail_Window, false);
}

void UIManager::Close_Config() {
    SetShown(_configWindow, false);
}
void UIManager::Close_LanguageWindow() {
    SetShown(_languageWindow, false);
}
void UIManager::Close_Rebirth_MsgBox() {
    SetShown(_msgBox_Rebirth, false);
}
void UIManager::Close_Stat_MsgBox() {
    SetShown(_msgBox_Stat, false);
}
void UIManager::Close_LogIn_MsgBox() {
    SetShown(_msgBox_LogIn, false);
}
void UIManager::Close_GemBox() {
    SetShown(_msgBox_Present, false);
}
void UIManager::Close_UnlockMagicKey_MsgBox() {
    SetShown(_msgBox_Unlock_MagicKey, false);
}
// The cloud boxes close themselves.
void UIManager::Close_Cloud_MsgBox() {}

bool UIManager::IsNoWindow() const {
    for (const GameObject* window :
         {_mapWindow, _configWindow, _languageWindow, _upgradeWindow, _collectionWindow_Frame,
          _guardianWindow, _missionWindow, _shopWindow, _msgBox_Present, _msgBox_LogIn, _msgBox_Rebirth,
          _msgBox_Stat, _msgBox_Unlock_MagicKey, _window_Reward_Gem})
        if (IsShown(window)) return false;
    return true;
}

void UIManager::CloseFirstWindowOnBackKey() {
    struct Entry {
        GameObject* UIManager::*window;
        void (UIManager::*close)();
    };
    static constexpr Entry kOrder[] = {
        {&UIManager::_configWindow, &UIManager::OnButton_Config_Close},
        {&UIManager::_languageWindow, &UIManager::OnButton_LanguageWindow_Close},
        {&UIManager::_collectionWindow_Frame, &UIManager::OnButton_CollectionBox_Close},
        {&UIManager::_guardianWindow, &UIManager::OnButton_Guardian_Close},
        {&UIManager::_missionWindow, &UIManager::OnButton_Mission_Close},
        {&UIManager::_shopWindow, &UIManager::OnButton_Shop_Close},
        {&UIManager::_mapWindow, &UIManager::OnButton_Map_Close},
        {&UIManager::_upgradeWindow, &UIManager::OnButton_Upgrade_Close},
        {&UIManager::_msgBox_Present, &UIManager::OnButton_Jam_20_Close},
        {&UIManager::_msgBox_LogIn, &UIManager::OnButton_LogInBox_Close},
        {&UIManager::_msgBox_Rebirth, &UIManager::OnButton_RebirthBox_Close},
        {&UIManager::_msgBox_Stat, &UIManager::OnButton_Stat_Close},
    };
    for (const Entry& entry : kOrder) {
        if (IsShown(this->*entry.window)) {
            (this->*entry.close)();
            return;
        }
    }
    // The last two close the way their own buttons do.
    if (IsShown(_window_Reward_Gem)) {
        if (_button_Reward_Gem)
            _button_Reward_Gem->Click();
        else
            Log::Warning("[UIManager] the gem bird's reward window has no button to close it");
        return;
    }
    if (IsShown(_msgBox_Unlock_MagicKey)) {
        if (_button_MagicKey_Unlocked_Ok)
            _button_MagicKey_Unlocked_Ok->Click();
        else
            OnButton_UnlockMagicKey_Close();
    }
}

// --- rewards ---------------------------------------------------------------------------------

void UIManager::Open_LogIn_MsgBox(const std::string& strReward, const std::string& gemReward) {
    const LocalizationManager* loc = LocalizationManager::instance;
    if (_text_LogInGold) {
        _text_LogInGold->text = strReward;
        if (loc) _text_LogInGold->fontId = loc->GetFont_Dynamic();
    }
    if (_text_LogInGem) {
        _text_LogInGem->text = "x" + gemReward;
        if (loc) _text_LogInGem->fontId = loc->GetFont_Dynamic();
    }
    if (!_msgBox_LogIn) Log::Warning("[UIManager] Open_LogIn_MsgBox() without a log-in box");
    SetShown(_msgBox_LogIn, true);
}

void UIManager::ShowRewardBox(bool gem) {
    SetShown(_msgBox_LogIn, false);
    if (!_msgBox_Present) {
        Log::Warning("[UIManager] a reward without a reward box");
        return;
    }
    if (Transform* window = _msgBox_Present->transform().Find("Window")) {
        if (Transform* t = window->Find("Gem")) t->gameObject().SetActive(gem);
        if (Transform* t = window->Find("Gold")) t->gameObject().SetActive(!gem);
    }
    _msgBox_Present->SetActive(true);
}

// The steps after the text, the same for gems and gold up to the payment.
void UIManager::FinishReward() {
    PlayHitButton();
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) {
        const Camera& camera = world().camera();
        const Vector2 screen{static_cast<float>(camera.pixelWidth() / 2),
                             static_cast<float>(camera.pixelHeight()) / kRewardEffectScreenHeightDivisor};
        Vector3 at = camera.ScreenToWorldPoint(screen);
        at.z = kRewardEffectZ;
        if (GameObject* effect = hub->GetObjectFromPool(kRewardEffectPool, at, Quaternion::Identity()))
            hub->ReturnObjectToPool_Delayed(effect, kRewardEffectSeconds);
    }
}

void UIManager::GetReward(int gemCount) {
    ShowRewardBox(true);
    if (_text_GemReward) {
        _text_GemReward->text = "+" + std::to_string(gemCount);
        if (LocalizationManager* loc = LocalizationManager::instance)
            _text_GemReward->fontId = loc->GetFont();
    }
    FinishReward();
    if (_click)
        _click->AddGem(gemCount);
    else
        Log::Warning("[UIManager] GetReward() without a wallet");
    PlayLevelUp();
    GameRecord& record = GameRecord::Instance();
    record.SetTotalRewardAdCount(record.TotalRewardAdCount() + 1);
}

void UIManager::GetReward_Gold(const BigInteger& goldCount) {
    ShowRewardBox(false);
    TextLabel* label = nullptr;
    if (_msgBox_Present)
        if (Transform* gold = _msgBox_Present->transform().Find("Window/Gold"))
            label = gold->gameObject().GetComponentInChildren<TextLabel>(true);
    if (label) {
        label->text = "+" + CurrencyConverter::Instance().GetCurrencyString_UI_B(goldCount.ToString());
        if (LocalizationManager* loc = LocalizationManager::instance) label->fontId = loc->GetFont();
    }
    FinishReward();
    if (_click)
        _click->AddGold(goldCount);
    else
        Log::Warning("[UIManager] GetReward_Gold() without a wallet");
    PlayLevelUp();
    GameRecord& record = GameRecord::Instance();
    record.SetTotalRewardAdCount(record.TotalRewardAdCount() + 1);
}

void UIManager::Reward_Bird() {
    StartCoroutine(CO_Reward_Bird());
}

Routine UIManager::CO_Reward_Bird() {
    co_await WaitSeconds(kBirdRewardDelaySeconds);
    if (GameObject* o = world().Find("UI Manager"))
        if (auto* ui = o->GetComponent<UIManager>()) ui->GetReward(kBirdReward_Gems);
    GameRecord::Instance().Save();
}

void UIManager::Show_VideoAd(int Type) {
    // The two advert networks join the scene as "AdMobManager" and "VideoAd"; until they do no
    // video is ever ready and the press does nothing.
    Log::Info("[UIManager] Show_VideoAd(" + std::to_string(Type) + ") no rewarded video is ready");
}

void UIManager::OnButton_Jam_20() {
    Show_VideoAd(0);
}

// --- settings toggles ------------------------------------------------------------------------

void UIManager::ShowToggleState(Toggle& toggle) {
    if (Transform* mark = toggle.transform().Find("Checkmark")) mark->gameObject().SetActive(toggle.isOn());
}

void UIManager::SetToggle(Toggle* toggle, bool on) {
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(on);
    ShowToggleState(*toggle);
}

void UIManager::OnToggle_Music(bool on) {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    sound->SetMute_Music(!on);
    if (on)
        sound->ResumeMusic();
    else
        sound->PauseMusic();
}

void UIManager::OnToggle_Sound(bool on) {
    if (SoundManager* sound = SoundManager::Instance) sound->SetMute_Sound(!on);
}

void UIManager::OnToggle_CoinFX(bool on) {
    GameRecord::Instance().SetIsCoinEffect(on ? 1 : 0);
}

void UIManager::OnToggle_GuardianMove(bool on) {
    // The guardian manager takes the same value into _Is_GuardianMove once it is on the field.
    GameRecord::Instance().SetIsGuardianMove(on ? 1 : 0);
}

// The battery-save setting is only shown: it is read at start and a change is neither used nor
// stored.
void UIManager::OnToggle_Battery(bool) {}

}  // namespace nc
