/*
 * Makes the back key a toggle: Update judges the press and calls Open or Close, and the "no"
 * button ends in the same Close. Both clear _IsEnableKey, kill the tweens still running on the
 * dialogue and start their own, whose completion callback sets the flag again.
 */
#include "flow/EscapeGame.h"

#include <string>

#include "core/GameRecord.h"
#include "flow/StoreNotice.h"
#include "flow/UIManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/UIRect.h"
#include "platform/World.h"

namespace nc {

void EscapeGame::Set_EnableKey(bool x) {
    _IsEnableKey = x;
    Log::Info(std::string("[EscapeGame] Set_EnableKey() = ") + (x ? "True" : "False"));
}

void EscapeGame::OnButton_Yes() {
    GameRecord::Instance().Save();
    world().application().Quit();
}

void EscapeGame::OnButton_No() {
    Close();
}

void EscapeGame::Update(float) {
    if (!world().input().GetKeyDown(KeyCode::Escape)) return;
    if (!_IsEnableKey || !_uiManager || !_uiManager->IsNoWindow()) return;
    // A window that hides at once as the key closes it has used this press.
    if (_uiManager->BackKeyClosedAWindowThisFrame()) return;
    if (!_window_GameQuit) return;
    // _IsActive stays true until the closing slide has ended, not just until it starts.
    if (_IsActive)
        Close();
    else
        Open();
}

void EscapeGame::Open() {
    _IsEnableKey = false;
    GameObject& window = *_window_GameQuit;
    // A slide still running from the last close would hide the dialogue under the player.
    world().tweens().KillAll(window.handle());
    window.SetActive(true);
    _IsActive = true;
    // The slide starts from the waiting height even when the last close was cut short.
    window.transform().SetPosition({0, kHiddenY, 0});
    if (StoreNotice* notice = world().FindObjectOfType<StoreNotice>()) notice->RemindAtQuit();
    TweenHandle move = Tween::MoveTo(window, {0, kShownY, 0}, kSlideSeconds);
    // Runs once per opening: on the fade's completion when there is a backdrop, otherwise on the
    // slide's. Both take kSlideSeconds, so the key comes back at the same moment either way.
    auto settled = [this] {
        _IsEnableKey = true;
        GameRecord::Instance().Save();
    };
    if (!_window_GameQuit_Back) {
        move.OnComplete(settled);
        return;
    }
    GameObject& back = _window_GameQuit_Back->gameObject();
    world().tweens().KillAll(back.handle());
    back.SetActive(true);
    Tween::FadeTo(*_window_GameQuit_Back, 1, kSlideSeconds).OnComplete(settled);
}

void EscapeGame::Close() {
    if (!_window_GameQuit) return;
    _IsEnableKey = false;
    GameObject& window = *_window_GameQuit;
    world().tweens().KillAll(window.handle());
    // The window is switched off only after the slide, or it would vanish instead of leaving. The
    // pointer is tested again because the callback runs later.
    Tween::MoveTo(window, {0, kHiddenY, 0}, kSlideSeconds).OnComplete([this] {
        if (_window_GameQuit) _window_GameQuit->SetActive(false);
        _IsActive = false;
        _IsEnableKey = true;
    });
    if (_window_GameQuit_Back) {
        GameObject& back = _window_GameQuit_Back->gameObject();
        world().tweens().KillAll(back.handle());
        Tween::FadeTo(*_window_GameQuit_Back, 0, kSlideSeconds).OnComplete([this] {
            if (_window_GameQuit_Back) _window_GameQuit_Back->gameObject().SetActive(false);
        });
    }
}

}  // namespace nc
