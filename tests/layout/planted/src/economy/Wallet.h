// A wallet that reaches up into the screens: the include check must refuse it.
#pragma once

#include "core/GameRecord.h"
#include "flow/UIManager.h"
