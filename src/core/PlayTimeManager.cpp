#include "core/PlayTimeManager.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "core/GameRecord.h"
#include "platform/GameClock.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace nc {

void PlayTimeManager::Awake() {
    if (!KeepSingleInstance(Instance, *this)) return;
}

void PlayTimeManager::Start() {
    _playTime = Prefs::GetFloat(PLAY_TIME_KEY, PrefDefaults::PlayTime);
    _passedTimeMicros = 0;
    _loaded = true;
    // Only the kept counter: a copy that removes itself must not take over the record's step.
    if (Instance == this)
        GameRecord::Instance().RegisterSaveStep("PlayTimeManager", GameRecord::SaveRank::PlayTimeManager,
                                                *this, [this] { Save(); });
}

void PlayTimeManager::Update(float deltaSeconds) {
    if (deltaSeconds > 0) _passedTimeMicros += SecondsToMicros(deltaSeconds);
}

void PlayTimeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayTimeManager::Save() {
    if (!_loaded) return;  // nothing counted yet; the stored total is still right
    Prefs::SetFloat(PLAY_TIME_KEY, static_cast<float>(static_cast<double>(_playTime) + PassedSeconds()));
}

void PlayTimeManager::ResetPlayTime(float PlayTime) {
    _playTime = PlayTime;
    _passedTimeMicros = 0;
}

std::string PlayTimeManager::GetPlayTime_StringFormat() const {
    const double total = static_cast<double>(_playTime) + PassedSeconds();
    // Truncate toward zero; a stored value outside int's range (or not a number) must not reach
    // the conversion, which would be undefined.
    int s = 0;
    if (std::isnan(total))
        s = 0;
    else if (total >= static_cast<double>(INT_MAX))
        s = INT_MAX;
    else if (total <= static_cast<double>(INT_MIN))
        s = INT_MIN;
    else
        s = static_cast<int>(total);
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

}  // namespace nc
