// The screen fade from clear to covered: the object's full-screen image gains opacity over
// animTime seconds. The rebirth run shows it and starts it.
#pragma once

#include "flow/ScreenFade.h"

namespace nc {

class FadeOut : public ComponentOf<FadeOut, ScreenFade> {
public:
    FadeOut() : ComponentOf(0.0f, 1.0f) {}
};

}  // namespace nc
