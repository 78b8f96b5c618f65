/*
 * Ties the game record to the application's life: waking initialises it, pausing or quitting saves
 * it, resuming writes nothing.
 */
#include "flow/SessionSaver.h"

#include "core/GameRecord.h"

namespace nc {

void SessionSaver::Awake() { GameRecord::Instance().Init(); }

void SessionSaver::OnApplicationPause(bool paused) {
    if (paused) GameRecord::Instance().Save();
}

void SessionSaver::OnApplicationQuit() { GameRecord::Instance().Save(); }

}  // namespace nc
