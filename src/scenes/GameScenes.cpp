#include "scenes/GameScenes.h"

#include "core/GameRecord.h"
#include "core/PlayTimeManager.h"
#include "flow/SessionSaver.h"
#include "flow/StartSceneLoader.h"
#include "platform/Prefs.h"
#include "platform/Log.h"
#include "scenes/SceneKit.h"
#include "scenes/TestCardScene.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

// The localization manager's fonts are font roles named in data/fonts.json ("fields").
void ApplyFontFields(LocalizationManager& loc) {
    auto fonts = kit::ReadJson("data/fonts.json");
    if (!fonts || !fonts->contains("fields") || !(*fonts)["fields"].is_object()) {
        Log::Error("[Scenes] data/fonts.json: no \"fields\" object; labels use the default font");
        return;
    }
    const nlohmann::json& fields = (*fonts)["fields"];
    struct Field {
        const char* name;
        std::string LocalizationManager::*member;
    };
    static const Field kFields[] = {
        {"_font_English", &LocalizationManager::_font_English},
        {"_font_English_Dynamic", &LocalizationManager::_font_English_Dynamic},
        {"_font_Korea", &LocalizationManager::_font_Korea},
        {"_font_Korea_Dynamic", &LocalizationManager::_font_Korea_Dynamic},
        {"_font_Japan", &LocalizationManager::_font_Japan},
        {"_font_Japan_Dynamic", &LocalizationManager::_font_Japan_Dynamic},
        {"_font_Chinese", &LocalizationManager::_font_Chinese},
        {"_font_Chinese_Dynamic", &LocalizationManager::_font_Chinese_Dynamic},
        {"_font_Chinese_Traditional", &LocalizationManager::_font_Chinese_Traditional},
        {"_font_Spain", &LocalizationManager::_font_Spain},
        {"_font_Spain_Dynamic", &LocalizationManager::_font_Spain_Dynamic},
        {"_font_Italian", &LocalizationManager::_font_Italian},
        {"_font_Portuguese", &LocalizationManager::_font_Portuguese},
        {"_font_German", &LocalizationManager::_font_German},
        {"_font_French", &LocalizationManager::_font_French},
        {"_font_Russian", &LocalizationManager::_font_Russian},
        {"_font_Russian_Dynamic", &LocalizationManager::_font_Russian_Dynamic},
        {"_font_Vietnamese", &LocalizationManager::_font_Vietnamese},
        {"_font_Thai", &LocalizationManager::_font_Thai},
        {"_font_Indonesian", &LocalizationManager::_font_Indonesian},
        {"_font_NotoSans", &LocalizationManager::_font_NotoSans},
        {"_fontSDF_English", &LocalizationManager::_fontSDF_English},
        {"_fontSDF_Korea", &LocalizationManager::_fontSDF_Korea},
        {"_fontSDF_Japan", &LocalizationManager::_fontSDF_Japan},
        {"_fontSDF_Chinese", &LocalizationManager::_fontSDF_Chinese},
        {"_fontSDF_Chinese_Traditional", &LocalizationManager::_fontSDF_Chinese_Traditional},
    };
    for (const Field& f : kFields) {
        auto it = fields.find(f.name);
        if (it == fields.end() || !it->is_string()) {
            Log::Error(std::string("[Scenes] data/fonts.json: fields.") + f.name + " is missing or not a string");
            continue;
        }
        loc.*(f.member) = it->get<std::string>();
    }
}

void BuildStart(World& world) {
    // The managers that live across scenes are made here; a second copy removes itself.
    ApplyFontFields(*world.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>());
    world.CreateObject("SoundManager")->AddComponent<SoundManager>()->LoadRecordsFromAssets();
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
