// The play-time counter: seconds the game has run, summed over every run, for the settings
// window. One copy lives across scene loads; a second copy removes itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/PrefKeys.h"
#include "platform/Component.h"

namespace nc {

class PlayTimeManager : public ComponentOf<PlayTimeManager> {
public:
    static constexpr std::string_view PLAY_TIME_KEY = PrefKeys::PlayTime;  // float, seconds

    // The one live counter, or null.
    static inline PlayTimeManager* Instance = nullptr;

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;

    // Writes "PlayTime" = loaded play time + time passed since.
    void Save();
    // Takes PlayTime as the loaded play time and counts afresh from it.
    void ResetPlayTime(float PlayTime);
    // "H:MM:SS" of the whole play time, fractions of a second dropped ("1:02:05" for 3725.9 s).
    std::string GetPlayTime_StringFormat() const;

    float playTime() const { return _playTime; }
    // Seconds run since the counter was last loaded or reset.
    float passedTime() const { return static_cast<float>(PassedSeconds()); }

private:
    double PassedSeconds() const { return static_cast<double>(_passedTimeMicros) / 1e6; }

    // Seconds of play time loaded from "PlayTime".
    float _playTime = 0.0f;
    // The time passed since loading, in whole microseconds like the game clock: a float of
    // seconds stops growing correctly after a few hours of 1/60 s steps, and this counter runs
    // for as long as the game stays open.
    int64_t _passedTimeMicros = 0;
    // Until Start has loaded "PlayTime" a save would overwrite the stored total with nothing.
    bool _loaded = false;
};

}  // namespace nc
