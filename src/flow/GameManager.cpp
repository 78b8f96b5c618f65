/*
 * Handles the moments that concern the whole game: start, pause and quit, a change of map, advert
 * rewards, a full reload and rebirth. Start restores the map and its music and leaves the offline
 * reward to the end of the frame; coming back from a pause pays it through the same LogIn_Reward.
 * Work that spans time runs as coroutines that share this object's fields, and the steps that
 * change the player's state end by saving GameRecord.
 */
#include "flow/GameManager.h"

#include <algorithm>
#include <cstdint>

#include "core/CurrencyConverter.h"
#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "core/PrefKeys.h"
#include "core/RebirthResets.h"
#include "core/TimeManager.h"
#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "flow/ColorScreen.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/FadeIn.h"
#include "flow/FadeOut.h"
#include "flow/UIManager.h"
#include "flow/UISounds.h"
#include "flow/VideoAdButton.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/CollectionWindow.h"
#include "progression/DotCheck.h"
#include "progression/MissionButton.h"
#include "services/SoundManager.h"

namespace nc {

// --- creation and start ----------------------------------------------------------------------

void GameManager::Awake() {
    // Off first and on again only in a debug build, so a release build logs nothing from here on.
    Log::SetEnabled(false);
    if (Log::IsDebugBuild()) Log::SetEnabled(true);
    world().application().screenNeverSleeps = true;
    // Belongs in Awake, so the record is ready before Start reads the saved state.
    GameRecord::Instance().Init();
}

void GameManager::Start() {
    if (GameObject* o = world().Find("Button_VideoAd")) _videoAdButton = o->GetComponent<VideoAdButton>();
    world().tweens().Init(false, true, TweenLogBehaviour::ErrorsOnly);
    if (_chestData) _chestData->Load_Text();
    TimeManager::Instance().SaveCurrentTime(PrefKeys::GameStartTime);

    _mapID = Prefs::GetInt(PrefKeys::Selected_MapId, PrefDefaults::Selected_MapId);
    Log::Info("<color=blue>[GameManager] LoadData()</color>");
    // Map 0 is the scene's own background.
    if (_mapID != 0) ChangeMap(_mapID);
    // Has to follow the loading of _mapID, which chooses the record.
    ChangeBGM();

    StartCoroutine(CO_LogIn_Reward());
}

Routine GameManager::CO_LogIn_Reward() {
    // Every other component of the scene loads its state in this frame's starts; the reward
    // needs the wallet's and the idle income's.
    co_await EndOfFrame();
    LogIn_Reward();
}

// --- application events ----------------------------------------------------------------------

void GameManager::OnApplicationPause(bool pause) {
    Log::Info(std::string("<color=blue>OnApplicationPause( bool pause ) pause = </color>") +
              (pause ? "True" : "False"));
    // Going to the background may be the last chance to save. Coming back counts as a new login,
    // and LogIn_Reward itself turns away absences that are too short.
    if (pause)
        GameRecord::Instance().Save();
    else
        LogIn_Reward();
}

void GameManager::OnApplicationQuit() {
    Log::Info("<color=blue>OnApplicationQuit() </color>");
    GameRecord::Instance().Save();
}

void GameManager::OnLowMemory() {
    if (Log::IsDebugBuild() && _uiManager) _uiManager->Show_FailWindow();
}

// --- map and music ---------------------------------------------------------------------------

std::string GameManager::MapSprite(int mapID) {
    return std::string(MAP_SPRITE_FOLDER) + "map_" + std::to_string(mapID);
}

// Changes the picture and the stored choice but not the music. Keeping ChangeBGM apart lets
// CO_Rebirth swap the map behind the fade and start the music much later.
void GameManager::ChangeMap(int mapID) {
    Log::Info("<color=blue>ChangeMap() mapID = </color>" + std::to_string(mapID));
    _mapID = mapID;
    SpriteRenderer* picture = _map ? _map->GetComponent<SpriteRenderer>() : nullptr;
    if (picture)
        picture->sprite = MapSprite(mapID);
    else
        Log::Warning("[GameManager] ChangeMap() no background picture to change");
    // Stored even when there is no picture to change, so the choice still holds at the next start.
    Prefs::SetInt(PrefKeys::Selected_MapId, _mapID);
}

// Some maps share a record, such as 4 and 13, and some records play at a lower volume. An unknown
// map gets the record of map 0 at full volume.
GameManager::Bgm GameManager::BgmForMap(int mapID) {
    switch (mapID) {
        case 0:
            return {"bgm01", 1.0f};
        case 1:
            return {"bgm02", 1.0f};
        case 2:
            return {"bgm03", 1.0f};
        case 3:
            return {"bgm04", 1.0f};
        case 4:
        case 13:
            return {"bgm05", 1.0f};
        case 5:
        case 12:
            return {"bgm06", 1.0f};
        case 6:
            return {"bgm07", 0.5f};
        case 7:
        case 14:
            return {"bgm08", 1.0f};
        case 8:
        case 9:
            return {"bgm09", 1.0f};
        case 10:
            return {"bgm10", 1.0f};
        case 11:
        case 15:
            return {"bgm11", 1.0f};
        // 16 and 17 take the two records crosswise.
        case 16:
            return {"bgm13", 1.0f};
        case 17:
            return {"bgm12", 1.0f};
        case 18:
            return {"bgm14", 0.5f};
        case 19:
            return {"bgm15", 0.6f};
        case 20:
            return {"bgm16", 0.5f};
        default:
            return {"bgm01", 1.0f};
    }
}

void GameManager::ChangeBGM() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    const Bgm bgm = BgmForMap(_mapID);
    // A record that is not found leaves the music as it was.
    if (Sound* record = sound->Record(bgm.record)) sound->PlayMusic(*record, bgm.volume, true);
}

// --- offline reward ----------------------------------------------------------------------------

void GameManager::LogIn_Reward() {
    // Counted from the latest time seen as well: time already played or paid, before a clock
    // was set back, is not paid again.
    TimeManager& time = TimeManager::Instance();
    const double t = time.GetTimeSpanSinceSeen_Seconds(PrefKeys::LastConnectTime);
    // Only whole seconds are paid: 90.7 s counts as 90.
    const int64_t n = static_cast<int64_t>(t);
    Log::Info("<color=red>LogIn_Reward() Seconds = </color>" + std::to_string(n));
    // Returns before MarkTimeSeen, as do the exits below for a missing wallet and an empty reward:
    // time that was not paid is not marked as paid.
    if (t < LOGIN_REWARD_MIN_SECONDS) return;
    if (!_click) {
        Log::Warning("[GameManager] LogIn_Reward() no wallet to pay into");
        return;
    }

    const BigInteger c = _click->GetGoldPerClick_Basic();
    const BigInteger s = _autoGold ? _autoGold->GetGoldPerSec_Basic() : BigInteger(0);
    const BigInteger percent(LOGIN_REWARD_PERCENT), hundred(100);
    const BigInteger seconds(n), capSeconds(LOGIN_REWARD_MAX_SECONDS);
    // Each second away earns a percentage of one click's gold plus the same percentage of a
    // second's idle income. Multiplying before dividing keeps small incomes from vanishing, and
    // each part is rounded down by itself. At 10 percent, for instance, 101 s with 15 per click
    // and 5 per second give 151 + 50 = 201.
    const BigInteger gold = (seconds * c * percent) / hundred + (seconds * s * percent) / hundred;
    // The same formula at the longest paid absence, so reward and limit round alike.
    const BigInteger cap = (capSeconds * c * percent) / hundred + (capSeconds * s * percent) / hundred;
    const BigInteger reward = gold <= cap ? gold : cap;
    if (reward <= BigInteger(0)) return;

    // Counted from the full absence, not the capped one, with a limit of its own. The minimum is
    // taken in 64 bits, so the cast to int cannot cut off a very long absence.
    const int gems =
        static_cast<int>(std::min<int64_t>(n / LOGIN_REWARD_SECONDS_PER_GEM, LOGIN_REWARD_MAX_GEM));
    const std::string digits = reward.ToString();
    if (_uiManager)
        _uiManager->Open_LogIn_MsgBox(CurrencyConverter::Instance().GetCurrencyString(digits),
                                      std::to_string(gems));
    else
        Log::Warning("[GameManager] LogIn_Reward() no UI manager; the reward is paid without its box");
    Log::Info("<color=red>LogIn_Reward() rewardGold = </color>" + digits);
    // Payment and mark both come before the save, so a single save covers them and the same time
    // is not paid again after a restart.
    _click->AddGold(reward);
    _click->AddGem(gems);
    time.MarkTimeSeen();  // the time up to now is paid
    GameRecord::Instance().SaveNow();
}

// --- advert rewards ----------------------------------------------------------------------------

int GameManager::Get_Count_AdRewardGem() const {
    // Rises by 10 with each rebirth up to the eighth: 50 with none, 80 after three, 130 from eight
    // on.
    return 50 + 10 * std::clamp(GameRecord::Instance().TotalRebirthCount(), 0, 8);
}

// Pays for a watched video by its type; an unknown type does nothing. The guardian reward is
// counted and saved later, in CO_AddTime, while the others save here.
void GameManager::Reward_Ad(int Reward_Type) {
    switch (Reward_Type) {
        case REWARD_FREE_GEM:
            if (_uiManager) _uiManager->GetReward(Get_Count_AdRewardGem());
            GameRecord::Instance().Save();
            StartCoroutine(CO_Ad_CoolTime());
            break;
        case REWARD_GUARDIAN_TIME:
            StartCoroutine(CO_AddTime());
            break;
        case REWARD_BIRD_GEM:
            // Pays three times the bird's gems, so a count of 5 gives 15; the gold case below pays
            // eight times. A count function that is not set counts as zero.
            if (_uiManager) _uiManager->GetReward(3 * (_birdGemCount ? _birdGemCount() : 0));
            GameRecord::Instance().Save();
            break;
        case REWARD_BIRD_GOLD:
            if (_uiManager)
                _uiManager->GetReward_Gold(BigInteger(8) *
                                           (_birdGoldCount ? _birdGoldCount() : BigInteger(0)));
            GameRecord::Instance().Save();
            break;
        default:
            break;
    }
}

// Blocks the advert button and counts down in steps of a second. The text is written before each
// wait, so a count of 3 would show 3, 2, 1 and then free the button.
Routine GameManager::CO_Ad_CoolTime() {
    _IsAdCoolTime = true;
    if (_videoAdButton) _videoAdButton->SetEnabled(false);
    float remain = static_cast<float>(AD_COOL_TIME_SECONDS);
    do {
        if (_videoAdButton) _videoAdButton->Set_CoolTime_Text(remain);
        co_await WaitSeconds(1.0f);
        remain -= 1.0f;
    } while (remain > 0);
    _IsAdCoolTime = false;
    if (_videoAdButton) _videoAdButton->SetEnabled(true);
}

Routine GameManager::CO_AddTime() {
    co_await WaitSeconds(AD_GUARDIAN_DELAY_SECONDS);
    if (_addGuardianAdTime)
        _addGuardianAdTime(AD_GUARDIAN_SECONDS);
    else
        Log::Warning("[GameManager] CO_AddTime() no guardian button waits for the video's time");
    GameRecord& record = GameRecord::Instance();
    // Saturating, so a counter at its maximum stays there instead of overflowing. The video is
    // counted even when no guardian button took the time.
    record.SetTotalRewardAdCount(SaturatingAdd(record.TotalRewardAdCount(), 1));
    record.Save();
}

// --- full reload -------------------------------------------------------------------------------

void GameManager::LoadData_All() {
    // Brings the running scene into line with the stored state, part by part; a part that is not
    // there is skipped.
    Log::Info("<color=blue>[GameManager] LoadData_All()</color>");
    if (_click) {
        _click->LoadData();
        _click->Update_UI();
    }
    if (_chestData)
        for (TreasureBox* chest : _chestData->_chests)
            if (chest) chest->Reset();
    if (_uiManager && _uiManager->_collectionWindow) _uiManager->_collectionWindow->LoadData();
    if (_autoGold) _autoGold->LoadData();
    _mapID = Prefs::GetInt(PrefKeys::Selected_MapId, PrefDefaults::Selected_MapId);
    // Unlike Start, this also applies map 0, because another map's picture may be showing by now.
    ChangeMap(_mapID);
    if (GameObject* dots = world().Find("DotCheck"))
        if (auto* dotCheck = dots->GetComponent<DotCheck>())
            for (MissionButton* mission : dotCheck->_buttons_Mission)
                if (mission) mission->LoadData();
    if (_updateSettingsWindow) _updateSettingsWindow();
    if (_uiManager && _uiManager->_coolTimeButton_Blitz) {
        // The reset must come first, as it sets the taps to zero. SetTap then restores the stored
        // count and, if that is full, makes the button respond and pulse again.
        _uiManager->_coolTimeButton_Blitz->ResetCoolTime();
        _uiManager->_coolTimeButton_Blitz->SetTap(GameRecord::Instance().FeverTapCount());
    }
}

// --- rebirth -------------------------------------------------------------------------------

void GameManager::SetRebirthReward(int rewardGem, int rewardKey) {
    // The amounts are only kept here. CO_Rebirth reads them after its first fade, so they must be
    // set before that point.
    _rebirthReward_Gem = rewardGem;
    _rebirthReward_Key = rewardKey;
}

void GameManager::StartRebirth() {
    StartCoroutine(CO_Rebirth());
}

// The effect outlives several waits, so it is kept as a handle and looked up when needed, not held
// as a pointer.
GameObject* GameManager::RebirthEffectInstance() const {
    return world().Resolve(_rebirthEffectInstance);
}

namespace {
void Show(Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
}  // namespace

// Plays the rebirth in stages separated by waits: effect, text and fade to covered; then the
// changes to the game in one go; then the colour screen, the text's exit, the fade to clear, the
// music and the removal of the effect. Each wait matches the animation started before it, so the
// stages follow on without callbacks.
Routine GameManager::CO_Rebirth() {
    Log::Info("<color=blue>[GameManager] CO_Rebirth()</color>");
    if (SoundManager* sound = SoundManager::Instance) sound->Stop();
    PlayUISound(&SoundManager::rebirth);
    if (_rebirthEffect) {
        // Over the screens, just beneath the text.
        Transform* textParent = _rebirthText ? _rebirthText->transform().parent() : nullptr;
        GameObject* effect =
            world().Instantiate(*_rebirthEffect, textParent ? &textParent->gameObject() : nullptr);
        // Taking the text's index pushes the text up by one: with the text at 4, the effect gets 4
        // and the text moves to 5, drawn over it.
        if (effect && textParent)
            effect->transform().SetSiblingIndex(_rebirthText->transform().GetSiblingIndex());
        _rebirthEffectInstance = effect ? effect->handle() : ObjectHandle{};
    }
    if (_rebirthText) {
        GameObject& text = _rebirthText->gameObject();
        text.SetActive(true);
        Tween::FadeTo(*_rebirthText, 1.0f, REBIRTH_TEXT_SECONDS);
        text.transform().SetPosition({0, 0, 0});
        Tween::MoveBy(text, {0, REBIRTH_TEXT_RISE, 0}, REBIRTH_TEXT_SECONDS).SetEase(Ease::Linear);
    }
    Show(_fadeOut, true);
    if (_fadeOut) _fadeOut->StartFade(REBIRTH_FADE_OUT_SECONDS);
    co_await WaitSeconds(REBIRTH_FADE_OUT_SECONDS);

    // From here to the showing of the colour screen there is no wait, so no frame is drawn with
    // the cover gone and the game half changed.
    Show(_fadeOut, false);
    ChangeMap(0);
    // The potion and blitz timers, the wallet and the chests, the idle income and the pools.
    RebirthResets::Run();
    // Paid after the resets, since these also work on the wallet.
    if (_click) {
        _click->AddGem(_rebirthReward_Gem);
        _click->AddMagicKey(_rebirthReward_Key);
    }
    GameRecord& record = GameRecord::Instance();
    // One more level per rebirth, ending at MAX_INVEN_LV: a level of MAX_INVEN_LV - 1 still rises,
    // MAX_INVEN_LV does not.
    if (record.Max_Inven_Level() <= GameConstant::MAX_INVEN_LV - 1)
        record.SetMax_Inven_Level(record.Max_Inven_Level() + 1);
    // Goes up by a fixed step and is cut off at the highest chest level, so the last step may be
    // shorter.
    record.SetRebirth_Active_Level(
        std::min(record.Rebirth_Active_Level() + REBIRTH_LEVEL_STEP, GameConstant::MAX_CHEST_LV));
    record.SaveNow();  // the new run reaches the disk before the screen clears
    Show(_colorScreen, true);
    if (_colorScreen) _colorScreen->StartScreen(REBIRTH_COLOR_SCREEN_SECONDS);
    co_await WaitSeconds(REBIRTH_RESET_WAIT_SECONDS);

    if (_rebirthText) Tween::FadeTo(*_rebirthText, 0.0f, REBIRTH_TEXT_OUT_SECONDS);
    co_await WaitSeconds(REBIRTH_TEXT_OUT_SECONDS);

    Show(_colorScreen, false);
    // Idle income starts again once the colour screen is gone, well after the resets have run.
    if (_autoGold) _autoGold->StartAutoTick();
    Show(_fadeIn, true);
    if (_fadeIn) _fadeIn->StartFade(REBIRTH_FADE_IN_SECONDS);
    co_await WaitSeconds(REBIRTH_FADE_IN_SECONDS);

    Show(_fadeIn, false);
    Show(_rebirthText, false);
    // _mapID has been 0 since the ChangeMap(0) above, so this normally starts the first map's
    // record.
    ChangeBGM();
    co_await WaitSeconds(REBIRTH_EFFECT_WAIT_SECONDS);

    // The effect gets extra time to play out after the screen has cleared. It may already be gone,
    // so the lookup is tested before destroying it.
    if (GameObject* effect = RebirthEffectInstance()) world().Destroy(effect);
    _rebirthEffectInstance = {};
}

}  // namespace nc
