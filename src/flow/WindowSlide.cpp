/*
 * Slides windows and fades panels in and out with tweens. Each call first kills the object's
 * running tweens, so the latest request wins, and hiding waits for the outward tween to complete.
 */
#include "flow/WindowSlide.h"

#include "core/GameRecord.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

void SlideWindowIn(GameObject& window, float fromX, float seconds) {
    // A slide-out still running would hide the window under the player once it ended.
    window.world().tweens().KillAll(window.handle());
    window.SetActive(true);
    window.transform().SetLocalPosition({fromX, 0, 0});
    Tween::LocalMoveX(window, 0, seconds).SetEase(Ease::OutQuint);
}

// The window stays active while it moves. The game record is saved only on completion, so a
// reopening that kills this tween drops both the hide and the save.
void SlideWindowOut(GameObject& window, float toX, float seconds) {
    window.world().tweens().KillAll(window.handle());
    GameObject* target = &window;
    Tween::LocalMoveX(window, toX, seconds).OnComplete([target] {
        target->SetActive(false);
        GameRecord::Instance().Save();
    });
}

// Opacity is not reset here: a panel caught at 0.4 while fading out climbs from 0.4 to 1.
void FadePanelIn(CanvasGroup* panel, float seconds) {
    if (!panel) return;
    GameObject& o = panel->gameObject();
    o.world().tweens().KillAll(o.handle());
    o.SetActive(true);
    Tween::FadeTo(*panel, 1, seconds);
}

void FadePanelOut(CanvasGroup* panel, float seconds) {
    if (!panel) return;
    GameObject& o = panel->gameObject();
    o.world().tweens().KillAll(o.handle());
    GameObject* target = &o;
    Tween::FadeTo(*panel, 0, seconds).OnComplete([target] { target->SetActive(false); });
}

}  // namespace nc
