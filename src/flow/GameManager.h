// The main scene's lifecycle: prepares the log, the screen and the game record when the scene
// is made; stamps the start time, restores the chosen map and its music and pays the offline
// reward when the scene starts and whenever the game comes back from the background; saves the
// game when it is paused or quits; pays finished rewarded videos; runs the rebirth behind the
// screen fades.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "progression/ProgressionLinks.h"

namespace nc {

class Click;
class AutoGold;
class UIManager;
class ChestData;
class VideoAdButton;
class FadeOut;
class FadeIn;
class ColorScreen;
class TextLabel;

class GameManager : public ComponentOf<GameManager, RebirthRun> {
public:
    // Time away below this pays nothing.
    static constexpr double LOGIN_REWARD_MIN_SECONDS = 180.0;
    // Time away counts for gold up to nine hours.
    static constexpr int64_t LOGIN_REWARD_MAX_SECONDS = 32400;
    // One gem per full three minutes away, up to nine hours' worth.
    static constexpr int64_t LOGIN_REWARD_SECONDS_PER_GEM = 180;
    static constexpr int LOGIN_REWARD_MAX_GEM = 180;
    // The share of gold per tap and per second paid for each second away, in percent.
    static constexpr int LOGIN_REWARD_PERCENT = 20;
    // The pause after a free-gem video before the next one can be asked for.
    static constexpr int AD_COOL_TIME_SECONDS = 7;
    static constexpr int AD_GUARDIAN_SECONDS = 3600;
    static constexpr float AD_GUARDIAN_DELAY_SECONDS = 0.5f;
    // Where the map backgrounds stand among the sprites (map 3 is "map/map_3").
    static constexpr std::string_view MAP_SPRITE_FOLDER = "map/";

    // The rebirth run's times, from the confirmation: the field is covered at 2 s, reset, shown
    // in colour until 5 s and clear again at 7 s; the effect goes at 10 s.
    static constexpr float REBIRTH_FADE_OUT_SECONDS = 2.0f;
    static constexpr float REBIRTH_COLOR_SCREEN_SECONDS = 3.1f;
    static constexpr float REBIRTH_RESET_WAIT_SECONDS = 2.0f;
    static constexpr float REBIRTH_TEXT_SECONDS = 3.0f;
    static constexpr float REBIRTH_TEXT_OUT_SECONDS = 1.0f;
    static constexpr float REBIRTH_FADE_IN_SECONDS = 2.0f;
    static constexpr float REBIRTH_EFFECT_WAIT_SECONDS = 3.0f;
    // How far the rebirth text rises while it appears.
    static constexpr float REBIRTH_TEXT_RISE = 1.0f;
    // Each rebirth raises the rebirth level by this much, up to the chests' top level.
    static constexpr int REBIRTH_LEVEL_STEP = 10;

    // Advert reward types (Reward_Ad).
    static constexpr int REWARD_FREE_GEM = 0;
    static constexpr int REWARD_GUARDIAN_TIME = 1;
    static constexpr int REWARD_BIRD_GEM = 2;
    static constexpr int REWARD_BIRD_GOLD = 3;

    // Scene values.
    Click* _click = nullptr;
    AutoGold* _autoGold = nullptr;
    UIManager* _uiManager = nullptr;
    ChestData* _chestData = nullptr;
    // Set by code: the selected map background, kept in "Selected_MapId".
    int _mapID = 0;
    // Scene value: the field's background picture (a SpriteRenderer).
    GameObject* _map = nullptr;
    // Set by code.
    VideoAdButton* _videoAdButton = nullptr;  // "Button_VideoAd", found at start
    bool _IsAdCoolTime = false;

    // The rebirth run's screens (scene values): the fade that covers the field, the colour
    // that holds while the run resets, the fade that clears it, the text over them and the
    // effect copied for the run.
    FadeOut* _fadeOut = nullptr;
    FadeIn* _fadeIn = nullptr;
    ColorScreen* _colorScreen = nullptr;
    TextLabel* _rebirthText = nullptr;
    GameObject* _rebirthEffect = nullptr;  // a template
    // Set by code: what the coming rebirth pays.
    int _rebirthReward_Gem = 0;
    int _rebirthReward_Key = 0;

    // Where parts of the game that come later join in. Each is called only when set; what
    // happens when it is not is said beside it.
    //
    // AddTime on the guardian button that asked for the video (the UI manager's
    // Get_Guardian_Ad_Button()). Unset: the time is lost (logged).
    std::function<void(int seconds)> _addGuardianAdTime;
    // The bird's reward on offer (the bird service's _gemCount / _goldCount). Unset: 0.
    std::function<int()> _birdGemCount;
    std::function<BigInteger()> _birdGoldCount;
    // Full reload step of a part that comes later: the settings window (Update_UI). Unset:
    // skipped.
    std::function<void()> _updateSettingsWindow;

    void ChangeMap(int mapID) override;
    void ChangeBGM() override;
    int SelectedMapID() const override { return _mapID; }
    void LogIn_Reward();
    void Reward_Ad(int Reward_Type);
    int Get_Count_AdRewardGem() const;
    void LoadData_All();
    void SetRebirthReward(int rewardGem, int rewardKey) override;
    // Starts CO_Rebirth; its first step runs at once.
    void StartRebirth() override;
    // The copy of the rebirth effect while the run shows it; null otherwise.
    GameObject* RebirthEffectInstance() const;
    bool IsAdCoolTime() const { return _IsAdCoolTime; }

    // The sprite of a map background.
    static std::string MapSprite(int mapID);
    // The music record and its volume for a map.
    struct Bgm {
        std::string_view record;
        float volume;
    };
    static Bgm BgmForMap(int mapID);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnLowMemory() override;

private:
    Routine CO_LogIn_Reward();
    Routine CO_Ad_CoolTime();
    Routine CO_AddTime();
    Routine CO_Rebirth();

    ObjectHandle _rebirthEffectInstance;
};

}  // namespace nc
