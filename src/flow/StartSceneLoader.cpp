#include "flow/StartSceneLoader.h"

#include "platform/World.h"

namespace nc {

void StartSceneLoader::Start() { world().LoadScene(_nextScene); }

}  // namespace nc
