/*
 * Keeps a rewarded-video button's label, tint and cool-down text current. Start looks up the
 * partners by name and begins two repeating refreshes, which OnEnable restarts on later showings.
 * The cool-down state comes from outside through SetEnabled and Set_CoolTime_Text, and the
 * readiness check yields to it while it lasts.
 */
#include "flow/VideoAdButton.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/RewardedVideoSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

void VideoAdButton::Start() {
    World& w = world();
    _videoAdsHelper = w.Find("VideoAd");
    _adMobManager = w.Find("AdMobManager");
    if (GameObject* o = w.Find("Game Manager")) _gameManager = o->GetComponent<GameManager>();
    if (!_gameManager)
        Log::Warning("[VideoAdButton] Start() no \"Game Manager\"; the gem label stays as it is");
    _button = gameObject().GetComponent<Button>();
    if (!_image) _image = gameObject().GetComponent<Image>();
    if (_text_CoolTime) _text_CoolTime->gameObject().SetActive(false);
    _started = true;
    StartRefreshing();
}

void VideoAdButton::OnEnable() {
    // The first showing starts the refreshes in Start, once the partners are known.
    if (_started) StartRefreshing();
}

// Cancelling first keeps a repeated showing from stacking a second pair of timers on the first.
void VideoAdButton::StartRefreshing() {
    // Delayed calls filed now would first run next frame; the first refresh is due at once.
    CancelInvoke();
    Update_GemText();
    CheckReady();
    InvokeRepeating("Update_GemText", GEM_TEXT_REFRESH_SECONDS, GEM_TEXT_REFRESH_SECONDS,
                    [this] { Update_GemText(); });
    InvokeRepeating("CheckReady", READY_CHECK_SECONDS, READY_CHECK_SECONDS, [this] { CheckReady(); });
}

// The seconds label is the inverse of the enabled state: it shows only while the button is
// disabled.
void VideoAdButton::SetEnabled(bool x) {
    if (_image) _image->color = x ? _activeColor : _inactiveColor;
    if (_button) _button->interactable = x;
    if (_text_CoolTime) _text_CoolTime->gameObject().SetActive(!x);
}

void VideoAdButton::Set_CoolTime_Text(float x) {
    if (!_text_CoolTime) return;
    // The cast drops the fraction, so 12.9 reads "12s" and anything below one second reads "0s".
    _text_CoolTime->text = std::to_string(static_cast<int>(x)) + "s";
}

void VideoAdButton::Update_GemText() {
    if (!_text_GemCount || !_gameManager) return;
    _text_GemCount->text = "+" + std::to_string(_gameManager->Get_Count_AdRewardGem());
}

void VideoAdButton::CheckReady() {
    // The cool-down owns the button's look until it ends.
    if (_gameManager && _gameManager->IsAdCoolTime()) return;
    bool ready = false;
    // One ready network is enough; once ready is true, the next source is no longer asked.
    for (GameObject* network : {_videoAdsHelper, _adMobManager})
        if (RewardedVideoSource* source = VideoSourceOn(network)) ready = ready || source->IsVideoReady();
    // Only the tint follows readiness; interactable changes in SetEnabled alone, so a grey button
    // can still take a press.
    if (_image) _image->color = ready ? _activeColor : _inactiveColor;
}

}  // namespace nc
