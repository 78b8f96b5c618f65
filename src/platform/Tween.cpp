#include "platform/Tween.h"

namespace nc {

void TweenManager::Update(float) {}

}  // namespace nc
