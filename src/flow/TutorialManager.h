// The first-run tutorial's flags that the chests raise. The tutorial's steps join it with the
// game-flow screens.
#pragma once

#include "economy/MainScreenLinks.h"

namespace nc {

class TutorialManager : public ComponentOf<TutorialManager, TutorialFlags> {};

}  // namespace nc
