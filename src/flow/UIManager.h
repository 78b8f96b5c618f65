// The controller of the main screen's buttons and windows: it opens and closes every window that
// lies over the field, keeps the three potion buttons and the blitz button in step with the
// effects they start, pays the rewards the reward box shows, routes the settings toggles and
// answers the back key (the quit dialogue itself belongs to EscapeGame). The mechanics live in
// parts of their own that these operations forward to: the window stack (what is open, what the
// back key closes), the potions and the blitz, and the reward box.
#pragma once

#include <cstdint>
#include <string>

#include "flow/WindowStack.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "progression/ProgressionLinks.h"

namespace nc {

class Click;
class AutoGold;
class Button;
class CanvasGroup;
class CoolTimeButton;
class CoolTimeButtonBlitz;
class EscapeGame;
class GameObject;
class GuardianButton;
class GuardianManager;
class MagicKeyButton;
class TextLabel;
class Toggle;
class SkillButton;
class CollectionWindow;
class TutorialManager;
class MessageBox;
class MessageBox_Cloud;
class PotionBoosts;
class BlitzBoost;
class RewardBox;

class UIManager : public ComponentOf<UIManager, GuardianAdScreen> {
public:
    // How long a window takes to slide or its back panel to fade.
    static constexpr float kSlideSeconds = 0.35f;
    // The boxes that close on a button hide this much later, so the back-key press that closed
    // one never also reaches the quit dialogue.
    static constexpr float kCloseDelaySeconds = 0.05f;
    // Sliding windows wait off screen this far from the centre.
    static constexpr float kOffScreenX = 10.0f;
    // How long a short warning stays up.
    static constexpr float kAlertSeconds = 2.0f;

    // Back-key ranks of the windows: the key closes the shown window of the lowest rank. Spaced,
    // so a window that joins later can stand between two of them.
    static constexpr int kRank_Config = 100;
    static constexpr int kRank_Language = 200;
    static constexpr int kRank_Collection = 300;
    static constexpr int kRank_Guardian = 400;
    static constexpr int kRank_Mission = 500;
    static constexpr int kRank_Shop = 600;
    static constexpr int kRank_Map = 700;
    static constexpr int kRank_Upgrade = 800;
    static constexpr int kRank_Present = 900;
    static constexpr int kRank_LogIn = 1000;
    static constexpr int kRank_Rebirth = 1100;
    static constexpr int kRank_Stat = 1200;
    static constexpr int kRank_Reward_Gem = 1300;
    static constexpr int kRank_Unlock_MagicKey = 1400;

    // Scene values.
    Click* _click = nullptr;
    AutoGold* _autoGold = nullptr;

    // The side windows: upgrades slide in from the left, maps from the right.
    GameObject* _mapWindow = nullptr;
    GameObject* _upgradeWindow = nullptr;
    GameObject* _configWindow = nullptr;
    GameObject* _languageWindow = nullptr;
    GameObject* _cheatWindow = nullptr;

    // Windows over a dimming back panel whose group opacity fades with them.
    GameObject* _missionWindow = nullptr;
    CanvasGroup* _missionWindow_Back = nullptr;
    GameObject* _guardianWindow = nullptr;
    CanvasGroup* _guardianWindow_Back = nullptr;
    // The collection's counts live on their own object, which never hides (the wallet and the
    // idle income read them all the time); the window is a separate frame.
    CollectionWindow* _collectionWindow = nullptr;
    GameObject* _collectionWindow_Frame = nullptr;
    CanvasGroup* _collectionWindow_Back = nullptr;
    GameObject* _shopWindow = nullptr;
    CanvasGroup* _shopWindow_Back = nullptr;

    GameObject* _connect_Window = nullptr;
    GameObject* _fail_Window = nullptr;

    // The reward box: a child "Window" with the children "Gem" and "Gold", one of them shown.
    GameObject* _msgBox_Present = nullptr;
    GameObject* _msgBox_LogIn = nullptr;
    GameObject* _msgBox_Rebirth = nullptr;
    GameObject* _msgBox_Stat = nullptr;
    GameObject* _msgBox_Unlock_MagicKey = nullptr;
    // The floating box of the short warnings (not enough gems, the gold skill still locked).
    MessageBox* _msgBox_Alert = nullptr;
    // The cloud save and load boxes, driven by the cloud save.
    MessageBox_Cloud* _msgBox_CloudSave = nullptr;
    MessageBox_Cloud* _msgBox_CloudLoad = nullptr;
    // The unlock box's own button (the tutorial's "OK"); the back key presses it.
    Button* _button_MagicKey_Unlocked_Ok = nullptr;
    // The birds' reward window and the buttons that take its offer; the back key presses the
    // one of the offer shown (the gem part's, else the gold part's), so the window closes the way
    // it always does. Set by the birds when they exist.
    GameObject* _window_Reward_Gem = nullptr;
    Button* _button_Reward_Gem = nullptr;
    Button* _button_Reward_Gold = nullptr;

    TextLabel* _text_LogInGold = nullptr;
    TextLabel* _text_LogInGem = nullptr;
    TextLabel* _text_GemReward = nullptr;
    TextLabel* _text_Button_Upgrade = nullptr;  // set at start: the child "Text" of the button
    TextLabel* _text_Button_Map = nullptr;      // set at start

    GameObject* _configButton = nullptr;
    GameObject* _collectionButton = nullptr;

    Toggle* _toggle_Music = nullptr;
    Toggle* _toggle_Sound = nullptr;
    Toggle* _toggle_CoinFX = nullptr;
    Toggle* _toggle_GuardianMove = nullptr;
    Toggle* _toggle_Battery = nullptr;

    Button* _button_Upgrade = nullptr;
    Button* _button_Map = nullptr;

    Color _color_Button_Normal = Color::White();  // captured at start
    Color _color_Button_Green{0, 0.8f, 0, 1};
    Color _color_ButtonText_Normal = Color::White();  // captured at start
    Color _color_ButtonText_Selected{1, 1, 1, 1};

    CoolTimeButton* _coolTimeButton_Click10 = nullptr;
    CoolTimeButton* _coolTimeButton_Auto10 = nullptr;
    CoolTimeButton* _coolTimeButton_AutoTap = nullptr;
    CoolTimeButtonBlitz* _coolTimeButton_Blitz = nullptr;
    SkillButton* _goldSkill = nullptr;          // entry 0: the idle-gold potion needs it unlocked
    MagicKeyButton* _magicKeyButton = nullptr;  // the key count on the main screen

    bool _isClick100x = false;
    bool _isAutoClick = false;

    // Found at start.
    EscapeGame* _escapeGame = nullptr;
    TutorialManager* _tutorialManager = nullptr;

    // The parts that do the work, on this object; made on first use (the scene builder sets
    // their scene values through these).
    WindowStack& Windows();
    const WindowStack& Windows() const;
    PotionBoosts& Potions();
    BlitzBoost& Blitz();
    RewardBox& Rewards();

    // --- windows ---
    void OnButton_Upgrade();
    void OnButton_Upgrade_Close();
    void OnButton_Map();
    void OnButton_Map_Close();
    void OnButton_Mission();
    void OnButton_Mission_Close();
    void OnButton_Guardian();
    void OnButton_Guardian_Close();
    void OnButton_Shop() override;
    void OnButton_Shop_Close();
    void OnButton_CollectionBox();
    void OnButton_CollectionBox_Close();
    void OnButton_Config();
    void OnButton_Config_Close();
    void OnButton_LanguageWindow();
    void OnButton_LanguageWindow_Close();
    void OnButton_Cheat();
    void OnButton_Cheat_Close();
    void OnButton_Rebirth_MsgBox();
    void OnButton_RebirthBox_Close() override;
    void OnButton_Stat_MsgBox();
    void OnButton_Stat_Close();
    void OnButton_LogInBox_Close();
    void OnButton_Jam_20_Close();
    void OnButton_UnlockMagicKey_Close();
    void OnButton_CloudBox_Close();
    void Show_ConnectWindow();
    void Close_ConnectWindow();
    void Show_FailWindow();
    void Close_FailWindow();

    // The delayed hides.
    void Close_Config();
    void Close_LanguageWindow();
    void Close_Rebirth_MsgBox();
    void Close_Stat_MsgBox();
    void Close_LogIn_MsgBox();
    void Close_GemBox();
    void Close_UnlockMagicKey_MsgBox();
    void Close_Cloud_MsgBox();

    // True when no window that the back key closes is shown.
    bool IsNoWindow() const;
    // The back key closed a window in this frame (the quit dialogue leaves that press alone).
    bool BackKeyClosedAWindowThisFrame();

    // --- rewards ---
    // The offline reward: the gold already formatted, the gems as decimal text.
    void Open_LogIn_MsgBox(const std::string& strReward, const std::string& gemReward);
    void GetReward(int gemCount);
    void GetReward_Gold(const BigInteger& goldCount);
    void Reward_Bird();
    void Show_VideoAd(int Type) override;
    void OnButton_Jam_20();
    void Set_Guardian_Ad_Button(GuardianButton* button) override { _guardian_Ad_Button = button; }
    GuardianButton* Get_Guardian_Ad_Button() const { return _guardian_Ad_Button; }

    // --- potions ---
    void OnButton_ClickGold_10();
    void OnButton_AutoGold_10();
    void OnButton_AutoTap();
    void OnButton_Blitz();
    void OnButton_AutoClick();
    void OnButton_Click100x();
    void Reset_Potion();
    void Update_MagicKey() override;
    // The idle-gold potion needs the gold skill: false (with the alert) while it is locked.
    bool CheckMsgBox_Unlock_AutoCoin() override;
    BlitzGauge* BlitzButton() const override;
    bool IsClick100x() const override { return _isClick100x; }
    // Shows a localized warning in the floating alert box for a while.
    void ShowAlert(const std::string& key, float seconds);

    // --- settings toggles ---
    void OnToggle_Music(bool on);
    void OnToggle_Sound(bool on);
    void OnToggle_CoinFX(bool on);
    void OnToggle_GuardianMove(bool on);
    void OnToggle_Battery(bool on);
    // A toggle shows its state through its child "Checkmark", present while it is on.
    static void ShowToggleState(Toggle& toggle);

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;

private:
    // The windows of the main screen, with their back-key ranks.
    void RegisterWindows();
    // The upgrade and map windows: they slide in from their side and tint their menu button.
    void OpenSideWindow(GameObject* window, GameObject* other, float fromX, Button* button,
                        TextLabel* caption, const char* caller);
    void CloseSideWindow(GameObject* window, float toX, Button* button, TextLabel* caption);
    // The windows over a dimming back panel that fades with them.
    void OpenPanelWindow(GameObject* window, CanvasGroup* back, float fromX, const char* caller);
    void ClosePanelWindow(GameObject* window, CanvasGroup* back, float toX);
    // Sets a toggle without telling its listeners, and shows the state.
    static void SetToggle(Toggle* toggle, bool on);

    GuardianButton* _guardian_Ad_Button = nullptr;
    GuardianManager* _guardianManager = nullptr;  // found by name on first use
    GuardianManager* Guardians();
    WindowStack _windows;        // filled on first use
    uint64_t _backKeyFrame = 0;  // 1 + the frame in which the back key last closed a window
    PotionBoosts* _potions = nullptr;
    BlitzBoost* _blitz = nullptr;
    RewardBox* _rewards = nullptr;
};

}  // namespace nc
