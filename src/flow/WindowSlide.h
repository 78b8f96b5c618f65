// How the windows over the field move: a window slides in from off screen to the centre and out
// again (hidden and the game saved once it is out), and a dimming back panel fades with it.
// Each start kills what still runs on the same object, so a reopened window stays open.
#pragma once

namespace nc {

class CanvasGroup;
class GameObject;

// Shows the window at local x = fromX and slides it to 0 with the out-quint ease.
void SlideWindowIn(GameObject& window, float fromX, float seconds);
// Slides the window to local x = toX, then hides it and saves the game record.
void SlideWindowOut(GameObject& window, float toX, float seconds);
// Shows the panel and fades its opacity to 1; nothing without a panel.
void FadePanelIn(CanvasGroup* panel, float seconds);
// Fades the panel's opacity to 0, then hides it; nothing without a panel.
void FadePanelOut(CanvasGroup* panel, float seconds);

}  // namespace nc
