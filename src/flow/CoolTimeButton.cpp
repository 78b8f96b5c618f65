/*
 * Runs a button's cooldown and shows it as a fill, a shade and a seconds label. StartCoolTime
 * locks the button and begins the count, Update advances it, and the end of the count or
 * ResetCoolTime unlocks the button. Time is added up in whole microseconds, and leftTime is
 * derived from that sum, so float rounding does not build up over many frames.
 */
#include "flow/CoolTimeButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/GameClock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

void CoolTimeButton::Awake() {
    if (!img) img = gameObject().GetComponent<Image>();
    if (!btn) btn = gameObject().GetComponent<Button>();
    ShowTimer();
}

void CoolTimeButton::ShowTimer() {
    if (shade) shade->SetFillAmount(leftTime > 0 && coolTime > 0 ? leftTime / coolTime : 0);
    if (!secondsLabel) return;
    // Rounding up makes 2.3 seconds read "3s" and the last fraction "1s", so "0s" is not shown.
    // With no time left, -1 stands for a hidden label.
    const int seconds = leftTime > 0 ? static_cast<int>(std::ceil(leftTime)) : -1;
    if (seconds == _shownSeconds) return;  // the text changes once a second, not every frame
    _shownSeconds = seconds;
    GameObject& label = secondsLabel->gameObject();
    if (label.activeSelf() != (seconds >= 0)) label.SetActive(seconds >= 0);
    if (seconds < 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%ds", seconds);
    secondsLabel->text.assign(text);
}

void CoolTimeButton::BeginCount(float seconds) {
    _lengthMicros = SecondsToMicros(seconds);
    _elapsedMicros = 0;
    _startFrame = world().clock().FrameCount();
    leftTime = seconds;
    // Keeping a copy equal to leftTime tells Update that this value came from here and not from
    // outside.
    _shownLeftTime = seconds;
}

void CoolTimeButton::StartCoolTime() {
    if (!(coolTime > 0)) {
        // A timer of no length would never count down and keep the effect on for good.
        Log::Warning("[CoolTimeButton] StartCoolTime() with coolTime " + std::to_string(coolTime) + " on " +
                     gameObject().name() + "; the effect ends at once");
        ResetCoolTime();
        return;
    }
    _isCoolTime = true;
    BeginCount(coolTime);
    if (btn) btn->interactable = false;
    ShowTimer();
}

void CoolTimeButton::ResetCoolTime() {
    leftTime = 0;
    _shownLeftTime = 0;
    _lengthMicros = _elapsedMicros = 0;
    _isCoolTime = false;
    if (btn) btn->interactable = true;
    if (img) img->SetFillAmount(1);
    ShowTimer();
}

void CoolTimeButton::Update(float deltaSeconds) {
    // This comes before the early return below, so the price tag is kept up to date while no
    // cooldown runs.
    if (priceTag && priceTagShown) {
        const bool shown = priceTagShown();
        if (priceTag->activeSelf() != shown) priceTag->SetActive(shown);
    }
    if (!(leftTime > 0)) return;
    // Someone wrote leftTime directly: count down from there.
    if (leftTime != _shownLeftTime) {
        // Only the count restarts here. Clearing the start frame lets this frame's time count,
        // unlike after BeginCount.
        _lengthMicros = SecondsToMicros(leftTime);
        _elapsedMicros = 0;
        _startFrame = 0;
    }
    // The frame the timer started in already ran its time before the start.
    if (world().clock().FrameCount() != _startFrame)
        _elapsedMicros += std::max<int64_t>(0, SecondsToMicros(deltaSeconds));

    if (_elapsedMicros >= _lengthMicros) {
        leftTime = 0;
        _isCoolTime = false;
        if (btn) btn->interactable = true;
    } else {
        // With a length of 3,000,000 and 1,250,000 elapsed, 1.75 seconds are left and the label
        // reads "2s".
        leftTime = static_cast<float>(static_cast<double>(_lengthMicros - _elapsedMicros) * 1e-6);
    }
    _shownLeftTime = leftTime;
    if (img) img->SetFillAmount(1 - leftTime / coolTime);
    ShowTimer();
}

}  // namespace nc
