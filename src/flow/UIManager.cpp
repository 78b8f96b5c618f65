/*
 * Receives the main screen's button and toggle events and passes them to windows, the game record,
 * the sound manager or helper parts on the same object. Parts and the window list are made on
 * first use, and Awake asks for them all so that they exist early. One table gives each window its
 * way to open, its way to close and its back-key rank; the same list answers whether no window is
 * up. Start fills the toggles from stored settings and remembers the normal menu colours that
 * closing a side window puts back.
 */
#include "flow/UIManager.h"

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "core/RebirthResets.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "field/GuardianManager.h"
#include "flow/BlitzBoost.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/EscapeGame.h"
#include "flow/MessageBox.h"
#include "flow/PotionBoosts.h"
#include "flow/RewardBox.h"
#include "flow/RewardedVideoSource.h"
#include "flow/TutorialManager.h"
#include "flow/UISounds.h"
#include "flow/WindowSlide.h"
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
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr const char* kAlertGoldSkillLocked = "ALERT_MSG2";

// The collection button's caption is laid out for a size-28 line; Japanese takes size 24.
constexpr int kCollectionCaptionChild = 2;
constexpr float kCaptionDesignSize = 28.0f;
constexpr float kCaptionJapaneseSize = 24.0f;

// Reads the object's own active flag, not its parents', and counts a missing window as closed.
bool IsShown(const GameObject* o) {
    return o && o->activeSelf();
}

// Accepts null, so callers can pass optional scene fields without a check of their own.
void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The child "Text" of a menu button, whose caption takes the selected tint with the button.
TextLabel* CaptionOf(Button* button) {
    // A missing button, child or label gives null in the end, which the label form of Tint
    // accepts, so a menu button without a caption still works.
    if (!button) return nullptr;
    Transform* t = button->transform().Find("Text");
    return t ? t->gameObject().GetComponent<TextLabel>() : nullptr;
}

void Tint(Button* button, Color color) {
    if (!button) return;
    // Overwrites the image's colour and keeps no copy of the old one, which is why Start has to
    // remember the normal colour.
    if (auto* image = button->gameObject().GetComponent<Image>()) image->color = color;
}

void Tint(TextLabel* label, Color color) {
    if (label) label->color = color;
}

}  // namespace

void UIManager::Awake() {
    // The results are dropped on purpose: each call fills the window list or attaches its part, so
    // later calls find them in place.
    Windows();
    Potions();
    Blitz();
    Rewards();
}

void UIManager::Start() {
    RebirthResets::Register("UIManager", RebirthResets::Rank::UIManager, *this, [this] { Reset_Potion(); });
    if (GameObject* o = world().Find("Game Manager")) _escapeGame = o->GetComponent<EscapeGame>();
    if (GameObject* o = world().Find("TutorialManager"))
        _tutorialManager = o->GetComponent<TutorialManager>();

    // The toggles show the stored settings; loading them is not a change, so no handler runs.
    if (SoundManager* sound = SoundManager::Instance) {
        // The sound manager holds "muted" while the toggle shows "on", so the value is inverted: a
        // muted game gets an unticked toggle.
        SetToggle(_toggle_Music, !sound->IsMuted_Music());
        SetToggle(_toggle_Sound, !sound->IsMuted_Sound());
    }
    GameRecord& record = GameRecord::Instance();
    // Exactly 1 counts as on; a different stored number shows the toggle as off. The handlers
    // write 1 and 0 to match.
    SetToggle(_toggle_CoinFX, record.IsCoinEffect() == 1);
    SetToggle(_toggle_GuardianMove, record.IsGuardianMove() == 1);
    // The toggle was set without its handler, so the guardian manager has to be given the stored
    // value here.
    if (GuardianManager* guardians = Guardians()) guardians->_Is_GuardianMove = record.IsGuardianMove();
    SetToggle(_toggle_Battery, record.IsBatterySave() == 1);

    // The blitz gauge takes its size from the blitz-tap skill.
    if (_click) _click->Set_BlitzButton(record.Skill_Level_08());
    // The collection's counts, which raise gold per tap and per second from the first tap on.
    if (_collectionWindow) {
        // The counts are loaded before the icon's text is refreshed, so that the text can show
        // them.
        _collectionWindow->LoadData();
        _collectionWindow->Update_IconText();
    }

    // The normal colours are taken from the upgrade button and its caption alone, and the map
    // button is put back to the same ones, so the two should look alike in the scene. This has to
    // run before the first tint, or the selected colour would be remembered as the normal one.
    if (_button_Upgrade)
        if (auto* image = _button_Upgrade->gameObject().GetComponent<Image>())
            _color_Button_Normal = image->color;
    _text_Button_Upgrade = CaptionOf(_button_Upgrade);
    _text_Button_Map = CaptionOf(_button_Map);
    if (_text_Button_Upgrade) _color_ButtonText_Normal = _text_Button_Upgrade->color;

    // The size is scaled, not set: a label at 28 becomes 24 and one at 56 becomes 48. The child
    // count must exceed the index, so at least three children are needed before child 2 is read.
    if (_collectionButton && Prefs::GetString(PrefKeys::System_Language) == "Japanese" &&
        _collectionButton->transform().childCount() > kCollectionCaptionChild) {
        Transform* child = _collectionButton->transform().GetChild(kCollectionCaptionChild);
        if (auto* label = child->gameObject().GetComponent<TextLabel>())
            label->fontSize *= kCaptionJapaneseSize / kCaptionDesignSize;
    }
}

// The order of the tests matters: a window is closed only when Escape went down this frame and the
// key lock allows it, and the frame is noted only when a window really closed.
void UIManager::Update(float) {
    Potions().CheckEffects();
    // Without the quit dialogue's component there is no key lock to honour.
    if (world().input().GetKeyDown(KeyCode::Escape) && (!_escapeGame || _escapeGame->_IsEnableKey) &&
        Windows().CloseFirstOnBackKey())
        _backKeyFrame = world().clock().FrameCount() + 1;
}

bool UIManager::BackKeyClosedAWindowThisFrame() {
    // The stored number is one above the frame of the closing, so a zero in the field matches no
    // frame. A window closed in frame 120 stores 121: the answer is yes during frame 120, and no
    // from frame 121 on, when the comparison is with 122.
    return _backKeyFrame == world().clock().FrameCount() + 1;
}

// --- the parts -----------------------------------------------------------------------------

namespace {
// The part of type T on the UI manager's object, added when missing, bound to the manager.
template <class T>
T& PartOf(UIManager& ui, T*& cached) {
    // A component already on the object is taken before a new one is added, so a part placed in
    // the scene keeps its values and is not doubled. Its _uiManager is set only after AddComponent
    // returns, so a part cannot count on it while it is being added.
    if (!cached) {
        cached = ui.gameObject().GetComponent<T>();
        if (!cached) cached = ui.gameObject().AddComponent<T>();
        cached->_uiManager = &ui;
    }
    return *cached;
}
}  // namespace

WindowStack& UIManager::Windows() {
    // An empty list means "not registered yet". RegisterWindows only adds and never clears, so
    // this check is what keeps each window from being listed twice.
    if (_windows.empty()) RegisterWindows();
    return _windows;
}
const WindowStack& UIManager::Windows() const {
    // Reading may have to fill the list first, so the const form drops const and uses the other
    // overload. Without the cast the call would pick this overload again and recurse without end.
    return const_cast<UIManager*>(this)->Windows();
}
PotionBoosts& UIManager::Potions() {
    return PartOf(*this, _potions);
}
BlitzBoost& UIManager::Blitz() {
    return PartOf(*this, _blitz);
}
RewardBox& UIManager::Rewards() {
    return PartOf(*this, _rewards);
}

void UIManager::OnButton_ClickGold_10() {
    Potions().OnButton_ClickGold_10();
}

void UIManager::OnButton_AutoGold_10() {
    Potions().OnButton_AutoGold_10();
}

void UIManager::OnButton_AutoTap() {
    Potions().OnButton_AutoTap();
}

void UIManager::OnButton_Blitz() {
    Blitz().OnButton_Blitz();
}

void UIManager::OnButton_AutoClick() {
    // Flipped before the call, so that Click receives the new state and not the old one.
    _isAutoClick = !_isAutoClick;
    if (_click) _click->AutoClick(_isAutoClick);
    PlayUISound(&SoundManager::hitItem);
}

void UIManager::OnButton_Click100x() {
    _isClick100x = !_isClick100x;
    PlayUISound(&SoundManager::hitItem);
}

void UIManager::Reset_Potion() {
    Potions().Reset_Potion();
    // The blitz button's cool time is not reached through the potions part, so it is reset
    // separately here.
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
    // The skill button's level is preferred, and the recorded level stands in when there is no
    // button. Level 0 shows the alert and gives false; level 1 gives true with no message.
    const int level = _goldSkill ? _goldSkill->_level : GameRecord::Instance().Skill_Level_01();
    if (level > 0) return true;
    ShowAlert(kAlertGoldSkillLocked, UIManager::kAlertSeconds);
    return false;
}

void UIManager::ShowAlert(const std::string& key, float seconds) {
    if (!_msgBox_Alert) {
        Log::Warning("[UIManager] ShowAlert() " + key + " without an alert box");
        return;
    }
    // Only the text depends on the localization manager; without one the box still appears with
    // the text it already had.
    if (LocalizationManager* loc = LocalizationManager::instance)
        _msgBox_Alert->SetText(loc->GetLocalizedValue(key));
    _msgBox_Alert->Show(seconds);
}

// --- sliding windows ------------------------------------------------------------------------

void UIManager::OpenSideWindow(GameObject* window, GameObject* other, float fromX, Button* button,
                               TextLabel* caption, const char* caller) {
    if (!window) {
        // Returns before any tint or hiding, so a missing window leaves the menu as it was.
        Log::Warning(std::string("[UIManager] ") + caller + " without its window");
        return;
    }
    SlideWindowIn(*window, fromX, kSlideSeconds);
    Tint(button, _color_Button_Green);
    Tint(caption, _color_ButtonText_Selected);
    // Both buttons stay hidden while a side window is open, and CloseSideWindow shows them again.
    // When the player switches sides, the close has just shown them, so hiding has to come after
    // it.
    SetShown(_configButton, false);
    SetShown(_collectionButton, false);
    // The other side window sliding out has played the sound already.
    if (!IsShown(other)) PlayUISound(&SoundManager::hitButton_02);
}

void UIManager::CloseSideWindow(GameObject* window, float toX, Button* button, TextLabel* caption) {
    // Closing a hidden window does nothing and makes no sound, which lets each side button close
    // the other side's window without asking first.
    if (!IsShown(window)) return;
    SlideWindowOut(*window, toX, kSlideSeconds);
    Tint(button, _color_Button_Normal);
    Tint(caption, _color_ButtonText_Normal);
    SetShown(_configButton, true);
    SetShown(_collectionButton, true);
    PlayUISound(&SoundManager::hitButton_02);
}

void UIManager::OpenPanelWindow(GameObject* window, CanvasGroup* back, float fromX, const char* caller) {
    if (!window) {
        Log::Warning(std::string("[UIManager] ") + caller + " without its window");
        return;
    }
    FadePanelIn(back, kSlideSeconds);
    SlideWindowIn(*window, fromX, kSlideSeconds);
    PlayUISound(&SoundManager::hitButton_02);
}

void UIManager::ClosePanelWindow(GameObject* window, CanvasGroup* back, float toX) {
    if (!window) return;
    SlideWindowOut(*window, toX, kSlideSeconds);
    FadePanelOut(back, kSlideSeconds);
    PlayUISound(&SoundManager::hitButton_02);
}

void UIManager::OnButton_Upgrade() {
    // The map goes first, so the two side windows are not left open together. With the map open, a
    // press slides it out with its sound and then slides this window in silently; a press with
    // this window already open closes it.
    OnButton_Map_Close();
    if (IsShown(_upgradeWindow)) {
        OnButton_Upgrade_Close();
        return;
    }
    OpenSideWindow(_upgradeWindow, _mapWindow, -kOffScreenX, _button_Upgrade, _text_Button_Upgrade,
                   "OnButton_Upgrade()");
}

void UIManager::OnButton_Upgrade_Close() {
    CloseSideWindow(_upgradeWindow, -kOffScreenX, _button_Upgrade, _text_Button_Upgrade);
}

void UIManager::OnButton_Map() {
    // Mirror of the upgrade button, with the window entering and leaving on the positive side.
    OnButton_Upgrade_Close();
    if (IsShown(_mapWindow)) {
        OnButton_Map_Close();
        return;
    }
    OpenSideWindow(_mapWindow, _upgradeWindow, kOffScreenX, _button_Map, _text_Button_Map, "OnButton_Map()");
}

void UIManager::OnButton_Map_Close() {
    CloseSideWindow(_mapWindow, kOffScreenX, _button_Map, _text_Button_Map);
}

void UIManager::OnButton_Mission() {
    OpenPanelWindow(_missionWindow, _missionWindow_Back, -kOffScreenX, "OnButton_Mission()");
}

void UIManager::OnButton_Mission_Close() {
    // The sign has to match the one used for opening, so that the window leaves by the side it
    // came from. Mission and guardian use the negative side, shop and collection the positive one.
    ClosePanelWindow(_missionWindow, _missionWindow_Back, -kOffScreenX);
}

void UIManager::OnButton_Guardian() {
    OpenPanelWindow(_guardianWindow, _guardianWindow_Back, -kOffScreenX, "OnButton_Guardian()");
}

void UIManager::OnButton_Guardian_Close() {
    ClosePanelWindow(_guardianWindow, _guardianWindow_Back, -kOffScreenX);
}

void UIManager::OnButton_Shop() {
    OpenPanelWindow(_shopWindow, _shopWindow_Back, kOffScreenX, "OnButton_Shop()");
}

void UIManager::OnButton_Shop_Close() {
    ClosePanelWindow(_shopWindow, _shopWindow_Back, kOffScreenX);
}

void UIManager::OnButton_CollectionBox() {
    // Brought up to date before the slide begins, so the window does not come in with old
    // contents.
    if (_collectionWindow_Frame && _collectionWindow) _collectionWindow->Update_UI();
    OpenPanelWindow(_collectionWindow_Frame, _collectionWindow_Back, kOffScreenX, "OnButton_CollectionBox()");
}

void UIManager::OnButton_CollectionBox_Close() {
    if (!_collectionWindow_Frame) return;
    // An item's message box is closed along with the collection, so it is not still open when the
    // collection is shown again.
    if (_collectionWindow) _collectionWindow->OnButton_ItemMsgBox_Close();
    ClosePanelWindow(_collectionWindow_Frame, _collectionWindow_Back, kOffScreenX);
}

// --- boxes shown at once ---------------------------------------------------------------------

void UIManager::OnButton_Config() {
    SetShown(_configWindow, true);
    PlayUISound(&SoundManager::hitButton_02);
}

void UIManager::OnButton_Config_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    // The sound plays at once and the window is hidden after kCloseDelaySeconds, so until then it
    // still counts as shown. The other boxes that close through Invoke follow the same pattern,
    // each under its own name.
    Invoke("Close_Config", kCloseDelaySeconds, [this] { Close_Config(); });
}

void UIManager::OnButton_LanguageWindow() {
    SetShown(_languageWindow, true);
}

void UIManager::OnButton_LanguageWindow_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    Invoke("Close_LanguageWindow", kCloseDelaySeconds, [this] { Close_LanguageWindow(); });
}

void UIManager::OnButton_Cheat() {
    // Only developer mode builds the panel; without it the settings stay as they are.
    if (!_cheatWindow) {
        Log::Warning("[UIManager] OnButton_Cheat() no developer panel in this game");
        return;
    }
    // The settings window gives way at once, without its usual sound and delay. Closing the
    // developer panel does not bring it back.
    SetShown(_configWindow, false);
    SetShown(_cheatWindow, true);
}

void UIManager::OnButton_Cheat_Close() {
    SetShown(_cheatWindow, false);
    PlayUISound(&SoundManager::hitButton_02);
}

void UIManager::OnButton_Rebirth_MsgBox() {
    SetShown(_msgBox_Rebirth, true);
}

void UIManager::OnButton_RebirthBox_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    Invoke("Close_Rebirth_MsgBox", kCloseDelaySeconds, [this] { Close_Rebirth_MsgBox(); });
}

void UIManager::OnButton_Stat_MsgBox() {
    SetShown(_msgBox_Stat, true);
}

void UIManager::OnButton_Stat_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    Invoke("Close_Stat_MsgBox", kCloseDelaySeconds, [this] { Close_Stat_MsgBox(); });
}

void UIManager::OnButton_LogInBox_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    Invoke("Close_LogIn_MsgBox", kCloseDelaySeconds, [this] { Close_LogIn_MsgBox(); });
}

void UIManager::OnButton_Jam_20_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    Invoke("Close_GemBox", kCloseDelaySeconds, [this] { Close_GemBox(); });
}

void UIManager::OnButton_UnlockMagicKey_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    Invoke("Close_UnlockMagicKey_MsgBox", kCloseDelaySeconds, [this] { Close_UnlockMagicKey_MsgBox(); });
}

void UIManager::OnButton_CloudBox_Close() {
    PlayUISound(&SoundManager::hitButton_02);
    Invoke("Close_Cloud_MsgBox", kCloseDelaySeconds, [this] { Close_Cloud_MsgBox(); });
}

// This window and the fail window open and close with no sound or delay, and the window table
// keeps both off the back key.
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
    return Windows().IsNoWindow();
}

void UIManager::RegisterWindows() {
    // Each window once: how it opens, how it closes and where it stands for the back key.
    // Each window's field is read when asked: the scene may set it after this. IsNoWindow reads
    // the field itself; the call is for whoever walks the list.
    auto field = [this](GameObject* UIManager::*window) { return [this, window] { return this->*window; }; };
    // Hands out the address of the field, not its present value, so a window assigned after
    // registration is still seen. The address is good only as long as this manager exists.
    auto slot = [this](GameObject* UIManager::*window) -> GameObject* const* { return &(this->*window); };
    auto call = [this](void (UIManager::*op)()) { return [this, op] { (this->*op)(); }; };
    // Member pointers name a field or method without an object, so the table can be static and
    // constant; the three lambdas above bind its rows to this manager.
    struct Entry {
        const char* name;
        GameObject* UIManager::*window;
        void (UIManager::*open)();
        void (UIManager::*close)();
        int rank;
    };
    // A null open means the list has no way to open that window, as for the present and log-in
    // boxes. The rank kNoBackKey keeps the cheat, connect and fail windows from being closed by
    // the back key.
    static constexpr Entry kWindows[] = {
        {"Config", &UIManager::_configWindow, &UIManager::OnButton_Config, &UIManager::OnButton_Config_Close,
         kRank_Config},
        {"Language", &UIManager::_languageWindow, &UIManager::OnButton_LanguageWindow,
         &UIManager::OnButton_LanguageWindow_Close, kRank_Language},
        {"Collection", &UIManager::_collectionWindow_Frame, &UIManager::OnButton_CollectionBox,
         &UIManager::OnButton_CollectionBox_Close, kRank_Collection},
        {"Guardian", &UIManager::_guardianWindow, &UIManager::OnButton_Guardian,
         &UIManager::OnButton_Guardian_Close, kRank_Guardian},
        {"Mission", &UIManager::_missionWindow, &UIManager::OnButton_Mission,
         &UIManager::OnButton_Mission_Close, kRank_Mission},
        {"Shop", &UIManager::_shopWindow, &UIManager::OnButton_Shop, &UIManager::OnButton_Shop_Close,
         kRank_Shop},
        {"Map", &UIManager::_mapWindow, &UIManager::OnButton_Map, &UIManager::OnButton_Map_Close, kRank_Map},
        {"Upgrade", &UIManager::_upgradeWindow, &UIManager::OnButton_Upgrade,
         &UIManager::OnButton_Upgrade_Close, kRank_Upgrade},
        {"Present", &UIManager::_msgBox_Present, nullptr, &UIManager::OnButton_Jam_20_Close, kRank_Present},
        {"LogIn", &UIManager::_msgBox_LogIn, nullptr, &UIManager::OnButton_LogInBox_Close, kRank_LogIn},
        {"Rebirth", &UIManager::_msgBox_Rebirth, &UIManager::OnButton_Rebirth_MsgBox,
         &UIManager::OnButton_RebirthBox_Close, kRank_Rebirth},
        {"Stat", &UIManager::_msgBox_Stat, &UIManager::OnButton_Stat_MsgBox, &UIManager::OnButton_Stat_Close,
         kRank_Stat},
        {"Cheat", &UIManager::_cheatWindow, &UIManager::OnButton_Cheat, &UIManager::OnButton_Cheat_Close,
         WindowStack::kNoBackKey},
        {"Connect", &UIManager::_connect_Window, &UIManager::Show_ConnectWindow,
         &UIManager::Close_ConnectWindow, WindowStack::kNoBackKey},
        {"Fail", &UIManager::_fail_Window, &UIManager::Show_FailWindow, &UIManager::Close_FailWindow,
         WindowStack::kNoBackKey},
    };
    // A null open becomes an empty std::function, which can be tested. Wrapping the null member
    // pointer with call would give a function that looks usable but has undefined behaviour when
    // run.
    for (const Entry& e : kWindows)
        _windows.Register({e.name, field(e.window), e.open ? std::function<void()>(call(e.open)) : nullptr,
                           call(e.close), e.rank, slot(e.window)});

    // These two close the way their own buttons do.
    _windows.Register({"Reward_Gem", field(&UIManager::_window_Reward_Gem), nullptr,
                       [this] {
                           // A hidden part's button does not respond: the offer shown is taken.
                           Button* take = _button_Reward_Gem;
                           // The gem button is the first choice, and gold replaces it when it is
                           // missing or not interactable. With no gold button the gem button is
                           // kept, even if it cannot be pressed.
                           if ((!take || !take->IsInteractable()) && _button_Reward_Gold)
                               take = _button_Reward_Gold;
                           if (take)
                               take->Click();
                           else
                               Log::Warning(
                                   "[UIManager] the gem bird's reward window has no button to close it");
                       },
                       kRank_Reward_Gem, slot(&UIManager::_window_Reward_Gem)});
    _windows.Register({"Unlock_MagicKey", field(&UIManager::_msgBox_Unlock_MagicKey), nullptr,
                       [this] {
                           // The button's own click comes first because it also runs whatever is
                           // attached to the button; the plain close only plays a sound and hides
                           // the window.
                           if (_button_MagicKey_Unlocked_Ok)
                               _button_MagicKey_Unlocked_Ok->Click();
                           else
                               OnButton_UnlockMagicKey_Close();
                       },
                       kRank_Unlock_MagicKey, slot(&UIManager::_msgBox_Unlock_MagicKey)});
}

// --- rewards ---------------------------------------------------------------------------------

void UIManager::Open_LogIn_MsgBox(const std::string& strReward, const std::string& gemReward) {
    const LocalizationManager* loc = LocalizationManager::instance;
    if (_text_LogInGold) {
        _text_LogInGold->text = strReward;
        if (loc) _text_LogInGold->fontId = loc->GetFont_Dynamic();
    }
    if (_text_LogInGem) {
        // The gem count gets a prefix, so "20" reads "x20", while the gold text is shown exactly
        // as passed in.
        _text_LogInGem->text = "x" + gemReward;
        if (loc) _text_LogInGem->fontId = loc->GetFont_Dynamic();
    }
    // Only a warning: the texts are already set, and SetShown ignores the missing box.
    if (!_msgBox_LogIn) Log::Warning("[UIManager] Open_LogIn_MsgBox() without a log-in box");
    SetShown(_msgBox_LogIn, true);
}

void UIManager::GetReward(int gemCount) {
    Rewards().GetReward(gemCount);
}

void UIManager::GetReward_Gold(const BigInteger& goldCount) {
    Rewards().GetReward_Gold(goldCount);
}

void UIManager::Reward_Bird() {
    Rewards().Reward_Bird();
}

void UIManager::Show_VideoAd(int Type) {
    // The main network first, the second one when the first has nothing ready.
    World& w = world();
    RewardedVideoSource* adMob = VideoSourceOn(w.Find("AdMobManager"));
    RewardedVideoSource* second = VideoSourceOn(w.Find("VideoAd"));
    for (RewardedVideoSource* source : {adMob, second}) {
        if (source && source->IsVideoReady()) {
            // PlayVideo takes no argument, so the reward type has to be set before it. The return
            // keeps a second ready network from playing as well.
            source->Set_AdType(Type);
            source->PlayVideo();
            return;
        }
    }
    Log::Info("[UIManager] Show_VideoAd(" + std::to_string(Type) + ") no rewarded video is ready");
}

void UIManager::OnButton_Jam_20() {
    Show_VideoAd(0);
}

// --- settings toggles ------------------------------------------------------------------------

void UIManager::ShowToggleState(Toggle& toggle) {
    // Sets the mark to match the toggle's current value; a toggle without a child of that name is
    // left alone.
    if (Transform* mark = toggle.transform().Find("Checkmark")) mark->gameObject().SetActive(toggle.isOn());
}

void UIManager::SetToggle(Toggle* toggle, bool on) {
    if (!toggle) return;
    // The value goes in first, because ShowToggleState reads it back from the toggle.
    toggle->SetIsOnWithoutNotify(on);
    ShowToggleState(*toggle);
}

void UIManager::OnToggle_Music(bool on) {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    // On means audible, so the mute flag is the opposite of the toggle. Music is paused as well as
    // muted, while the sound toggle only mutes.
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
    GameRecord::Instance().SetIsGuardianMove(on ? 1 : 0);
    // The record keeps the choice for the next start; this line makes it count in the running
    // game.
    if (GuardianManager* guardians = Guardians()) guardians->_Is_GuardianMove = on ? 1 : 0;
}

GuardianManager* UIManager::Guardians() {
    // Looked up at first need and then kept. A failed search is not remembered, so a manager that
    // appears later is found by the next call.
    if (!_guardianManager)
        if (GameObject* o = world().Find("GuardianManager"))
            _guardianManager = o->GetComponent<GuardianManager>();
    return _guardianManager;
}

// The battery-save setting is only shown: it is read at start and a change is neither used nor
// stored.
void UIManager::OnToggle_Battery(bool) {}

}  // namespace nc
