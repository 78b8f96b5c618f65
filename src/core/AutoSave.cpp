#include "core/AutoSave.h"

#include "core/GameRecord.h"

namespace nc {

void AutoSave::OnEnable() {
    GameRecord::Instance().SetAutosaveRunning(true);
}

void AutoSave::OnDisable() {
    // Later asks save at once; leaving the scene saves anyway (quit, pause).
    GameRecord::Instance().SetAutosaveRunning(false);
}

void AutoSave::LateUpdate(float deltaSeconds) {
    GameRecord::Instance().AutosaveTick(deltaSeconds);
}

}  // namespace nc
