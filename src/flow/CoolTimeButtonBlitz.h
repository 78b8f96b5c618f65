// The blitz button: fills with fever taps, pulses when full, then counts the blitz down.
#pragma once

#include <cstdint>

#include "economy/CoolTimeState.h"
#include "platform/Component.h"
#include "platform/Tween.h"

namespace nc {

class Image;
class Button;

class CoolTimeButtonBlitz : public ComponentOf<CoolTimeButtonBlitz, BlitzGauge> {
public:
    Image* img_back = nullptr;
    Image* img1 = nullptr;  // the tap gauge
    Image* img2 = nullptr;  // the time gauge
    Button* btn = nullptr;
    float coolTime = 30.0f;
    int _maxTap = 2000;
    bool _isCoolTime = false;
    float leftTime = 0.0f;
    int _curTap = 0;
    TweenHandle _tweener;

    void SetTap(int count) override;
    void SetMaxTap(int count) override { _maxTap = count; }
    void SetCoolTime(float time) { coolTime = time; }
    bool IsCoolTime() const override { return _isCoolTime; }
    void StartCoolTime();
    void ResetCoolTime();
    void StartActivate();

    void Awake() override;
    void Update(float deltaSeconds) override;

private:
    void StartPulse();
    void StopPulse();
    void ShowBack(bool shown);
    // The blitz is counted in whole microseconds like the game clock (see CoolTimeButton).
    void BeginCount(float seconds);
    int64_t _lengthMicros = 0;
    int64_t _elapsedMicros = 0;
    uint64_t _startFrame = 0;
    float _shownLeftTime = 0;
};

}  // namespace nc
