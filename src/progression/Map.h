// The field's background picture as a tap target: a press on it that does not land on a window
// or button pays one gold tap. The background carries a collider for this, so the wallet's own
// touch road sees it as a hit that is not a chest and leaves the press to this component: each
// press pays once.
#pragma once

#include "platform/Component.h"

namespace nc {

class Click;

class Map : public ComponentOf<Map> {
public:
    Click* _click = nullptr;  // scene value; found by name when missing

    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
};

}  // namespace nc
