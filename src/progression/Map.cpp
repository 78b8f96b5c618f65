#include "progression/Map.h"

#include "economy/Click.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace nc {

void Map::OnPointerDown(const PointerEvent& e) {
    Input& input = world().input();
    if (input.IsPointerOverUI(e.fingerId)) return;
    // Only the first finger taps for gold, as on the rest of the field: a second finger that
    // lands while the first is held pays nothing.
    // (A finger that is down has pressed something: this background at least.)
    for (int finger = 0; finger < e.fingerId; ++finger)
        if (input.PressedElement(finger)) return;
    if (!_click)
        if (GameObject* o = world().Find("Click")) _click = o->GetComponent<Click>();
    if (_click) _click->OnClick_Gold();
}

}  // namespace nc
