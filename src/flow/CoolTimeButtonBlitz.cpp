/*
 * Runs one button through two phases, and leftTime above zero is what tells Update which of them
 * is on. While taps collect, SetTap stores the count and Update draws it on img1; at the full
 * count the button responds and pulses. StartCoolTime turns to the countdown, which Update draws
 * on img2 until ResetCoolTime takes everything back to zero taps.
 */
#include "flow/CoolTimeButtonBlitz.h"

#include <algorithm>
#include <string>

#include "platform/GameClock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {
// The gauge swings between these two scales, a quarter of a second each way, and rests midway at
// 3.0.
constexpr float kPulseFrom = 2.8f;
constexpr float kPulseTo = 3.2f;
constexpr float kPulseHalfSeconds = 0.25f;
constexpr float kRestScale = 3.0f;
}  // namespace

void CoolTimeButtonBlitz::Awake() {
    if (!btn) btn = gameObject().GetComponent<Button>();
    // It comes onto the screen reset: not responding until the taps fill it.
    if (btn) btn->interactable = !_isCoolTime && _curTap >= _maxTap;
    if (img2 && !_isCoolTime) img2->SetFillAmount(0);
}

void CoolTimeButtonBlitz::SetTap(int count) {
    // Extra taps are cut off: 2500 with a _maxTap of 2000 is stored as 2000. A lower count leaves
    // the button and the pulse as they are; StartCoolTime and ResetCoolTime switch them off.
    _curTap = std::min(_maxTap, count);
    if (count >= _maxTap) {
        if (btn) btn->interactable = true;
        StartPulse();
    }
}

void CoolTimeButtonBlitz::BeginCount(float seconds) {
    _lengthMicros = SecondsToMicros(seconds);
    _elapsedMicros = 0;
    _startFrame = world().clock().FrameCount();
    leftTime = seconds;
    _shownLeftTime = seconds;
}

void CoolTimeButtonBlitz::StartCoolTime() {
    // Written as a negation so that a NaN length is turned away too.
    if (!(coolTime > 0)) {
        // A blitz of no length would never count down and keep the taps blitzing for good.
        Log::Warning("[CoolTimeButtonBlitz] StartCoolTime() with coolTime " + std::to_string(coolTime) +
                     "; the blitz ends at once");
        ResetCoolTime();
        return;
    }
    _isCoolTime = true;
    BeginCount(coolTime);
    StopPulse();
    ShowBack(true);
    // Stays empty for the whole blitz, because Update returns before its img1 line while time is
    // left.
    if (img1) img1->SetFillAmount(0);
    if (btn) btn->interactable = false;
}

void CoolTimeButtonBlitz::ResetCoolTime() {
    leftTime = 0;
    _shownLeftTime = 0;
    _lengthMicros = _elapsedMicros = 0;
    _curTap = 0;
    _isCoolTime = false;
    if (btn) btn->interactable = false;
    if (img1) img1->SetFillAmount(0);
    if (img2) img2->SetFillAmount(0);
    // An emptied gauge must not go on pulsing while it fills again, and the back belongs to a
    // running blitz only.
    StopPulse();
    ShowBack(false);
}

void CoolTimeButtonBlitz::StartActivate() {
    _curTap = _maxTap;
    if (btn) btn->interactable = true;
    StartPulse();
}

void CoolTimeButtonBlitz::Update(float deltaSeconds) {
    if (leftTime > 0) {
        if (leftTime != _shownLeftTime) {  // written from outside: count down from there
            _lengthMicros = SecondsToMicros(leftTime);
            _elapsedMicros = 0;
            // Lifts the start-frame exemption, so the new count includes the current frame's time.
            _startFrame = 0;
        }
        // Update may still run in the frame that started the blitz; that frame's time came before
        // the start and is not counted. A negative delta counts as zero.
        if (world().clock().FrameCount() != _startFrame)
            _elapsedMicros += std::max<int64_t>(0, SecondsToMicros(deltaSeconds));
        if (_elapsedMicros >= _lengthMicros) {
            ResetCoolTime();
            return;
        }
        // With 30 s set and 10 s gone, 20,000,000 microseconds give 20 s and a fill of about 0.67.
        leftTime = static_cast<float>(static_cast<double>(_lengthMicros - _elapsedMicros) * 1e-6);
        _shownLeftTime = leftTime;
        if (img2) img2->SetFillAmount(leftTime / coolTime);
        return;
    }
    if (img1) img1->SetFillAmount(static_cast<float>(_curTap) / static_cast<float>(_maxTap));
}

void CoolTimeButtonBlitz::StartPulse() {
    ShowBack(false);
    if (!img1) return;
    // SetTap can come here repeatedly with a full gauge, so an existing tween is resumed instead
    // of a second one being laid over the same scale.
    if (_tweener.IsActive()) {
        _tweener.Play();
        return;
    }
    GameObject& gauge = img1->gameObject();
    gauge.transform().SetLocalScale({kPulseFrom, kPulseFrom, kPulseFrom});
    _tweener =
        Tween::ScaleTo(gauge, kPulseTo, kPulseHalfSeconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void CoolTimeButtonBlitz::StopPulse() {
    if (!_tweener.IsActive()) return;
    _tweener.Pause();
    if (img1) img1->gameObject().transform().SetLocalScale({kRestScale, kRestScale, kRestScale});
}

void CoolTimeButtonBlitz::ShowBack(bool shown) {
    if (img_back) img_back->gameObject().SetActive(shown);
}

}  // namespace nc
