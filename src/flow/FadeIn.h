// The screen fade from covered to clear: the object's full-screen image loses its opacity over
// animTime seconds. The rebirth run shows it and starts it.
#pragma once

#include "flow/ScreenFade.h"

namespace nc {

class FadeIn : public ComponentOf<FadeIn, ScreenFade> {
public:
    FadeIn() : ComponentOf(1.0f, 0.0f) {}
};

}  // namespace nc
