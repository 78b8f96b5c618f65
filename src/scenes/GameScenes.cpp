#include "scenes/GameScenes.h"

#include "core/GameRecord.h"
#include "core/PlayTimeManager.h"
#include "flow/SessionSaver.h"
#include "flow/StartSceneLoader.h"
#include "platform/Prefs.h"
#include "scenes/TestCardScene.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

void BuildStart(World& world) {
    // The managers that live across scenes are made here; a second copy removes itself.
    world.CreateObject("PlayTimeManager")->AddComponent<PlayTimeManager>();
    world.CreateObject("StartUp")->AddComponent<StartSceneLoader>();
}

void BuildMain(World& world) {
    world.CreateObject("Game Manager")->AddComponent<SessionSaver>();
    world.CreateObject("ObjectPoolHub")->AddComponent<ObjectPoolHub>();
}

}  // namespace

void RegisterGameScenes(World& world) {
    world.RegisterScene("start", BuildStart);
    world.RegisterScene("main", BuildMain);
    world.RegisterScene("testcard", BuildTestCard);
}

std::vector<CommandLine::ExtraFlag> GameCommandLineFlags() { return {}; }

void ApplyGameCommandLine(World&, const CommandLine&) {}

void FillReport(World& world, nlohmann::json& report) {
    GameRecord& record = GameRecord::Instance();
    report["scene"] = world.activeSceneName();
    report["TotalGamePlay"] = record.TotalGamePlay();
    report["TotalTapCount"] = record.TotalTapCount();
    report["PlayTime"] = Prefs::GetFloat("PlayTime", 0.0f);
    report["LastConnectTime"] = Prefs::GetString("LastConnectTime", "");
}

}  // namespace nc
