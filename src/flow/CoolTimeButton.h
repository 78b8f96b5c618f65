// A timed potion button: while its timer runs the effect is on, the button does not respond and
// its image fills from empty to full. A shade over the icon, when it has one, covers the part of
// the clock still to run, and a label counts the whole seconds left.
#pragma once

#include <cstdint>
#include <functional>

#include "economy/CoolTimeState.h"
#include "platform/Component.h"

namespace nc {

class GameObject;
class Image;
class Button;
class TextLabel;

class CoolTimeButton : public ComponentOf<CoolTimeButton, CoolTimeState> {
public:
    Image* img = nullptr;   // the component's own image when not set
    Button* btn = nullptr;  // the component's own button when not set
    float coolTime = 30.0f;
    bool _isCoolTime = false;
    float leftTime = 0.0f;
    // Optional; the icon itself stays whole. The shade's fill is the share of time left (empty
    // when idle); the label is shown only while the timer runs: the seconds left, rounded up,
    // followed by "s".
    Image* shade = nullptr;
    TextLabel* secondsLabel = nullptr;
    // Optional: the price tag under the button, shown only while priceTagShown() says so (no
    // window covers the button: a tag would otherwise peek out under a window's edge).
    GameObject* priceTag = nullptr;
    std::function<bool()> priceTagShown;

    void StartCoolTime();
    void ResetCoolTime();
    void SetCoolTime(float time) { coolTime = time; }
    bool IsCoolTime() const override { return _isCoolTime; }
    float CoolTimeSeconds() const override { return coolTime; }
    bool CheckCoolTime() const { return leftTime <= 0; }

    void Awake() override;
    void Update(float deltaSeconds) override;

private:
    // The timer counts whole microseconds, as the game clock does: a float leftTime that loses a
    // little at every subtraction could end a 6.5 s effect one frame late. leftTime mirrors it.
    void BeginCount(float seconds);
    void ShowTimer();
    int64_t _lengthMicros = 0;
    int64_t _elapsedMicros = 0;
    uint64_t _startFrame = 0;  // the frame the timer started in adds no time
    float _shownLeftTime = 0;  // what we last wrote into leftTime; anything else was set from outside
    int _shownSeconds = -1;    // what secondsLabel reads; -1: hidden
};

}  // namespace nc
