/*
 * Builds the start scene's managers, registers the scenes under their names, and turns
 * command-line flags into a changed main scene and a closing report. RegisterGameScenes has to run
 * before ApplyGameCommandLine, because the latter registers "main" again with a builder that adds
 * the developer tools and the simulated player. That builder holds the parsed flag values until
 * the scene loads. FillReport works from the other end: it looks up the live objects by name and
 * reads their counters beside those of the game record and the store.
 */
#include "scenes/GameScenes.h"
#include "online/CloudManager.h"

#include <cstdlib>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "core/PlayTimeManager.h"
#include "core/PrefKeys.h"
#include "devtools/GreedyBuyer.h"
#include "devtools/SimulatedPlayer.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/BirdManager.h"
#include "field/Guardian.h"
#include "field/ItemGenerator.h"
#include "field/TacoManager.h"
#include "flow/AppUpdateCheck.h"
#include "flow/CVersionCheckMgr.h"
#include "flow/StartUp.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "progression/CollectionWindow.h"
#include "scenes/CheatPanel.h"
#include "scenes/DataReader.h"
#include "scenes/MainScene.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsWindows.h"
#include "scenes/StartData.h"
#include "scenes/TestCardScene.h"
#include "scenes/TextStyles.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

// Each data file has a reader of its own, and a file that fails is logged without stopping the
// build. The managers below are therefore made even when their data is bad.
void BuildStart(World& world) {
    // Before anything reads the store (the sound settings, the play time): every stored value
    // in its key's range from here on.
    KeyRanges::CheckStore(Prefs::Store());
    // The managers that live across scenes are made here; a second copy removes itself.
    {
        DataReader fonts(kFontDataFile);
        const FontValues values = ReadFontData(fonts);
        if (!fonts.ok())
            Log::Error("[Scenes] " + fonts.error() + "; labels without a role use the default font");
        // Runs after a failed read too, with whatever values the reader returned. The
        // LocalizationManager is created inside this argument, so skipping the call on an error
        // would also leave the game without that manager.
        ApplyFontValues(values,
                        *world.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>());
    }
    {
        DataReader sounds(SoundManager::SOUNDS_FILE);
        // The returned records are not used here. This pass puts any error into the reader, while
        // LoadRecords below goes through the same JSON root itself, and does so even after an
        // error.
        ReadSoundData(sounds);
        if (!sounds.ok()) Log::Error("[Scenes] " + sounds.error());
        world.CreateObject("SoundManager")->AddComponent<SoundManager>()->LoadRecords(sounds.root());
    }
    world.CreateObject("PlayTimeManager")->AddComponent<PlayTimeManager>();
    // The version checks take their addresses from data/settings.json; empty ones make no
    // request. Neither holds up the start-up.
    DataReader settings(kSettingsDataFile);
    const SettingsValues values = ReadSettingsData(settings);
    const std::string& versionUrl = values.versionCheckUrl;
    const std::string& storeUrl = values.storePageUrl;
    if (!settings.ok()) Log::Error("[Scenes] " + settings.error() + "; no version check");
    // StartUp and the update check share one object, while the second version check has its own.
    // The store page's address goes to both checks, the version address only to AppUpdateCheck.
    GameObject* startUp = world.CreateObject("StartUp");
    startUp->AddComponent<StartUp>();
    auto* updateCheck = startUp->AddComponent<AppUpdateCheck>();
    updateCheck->URL = versionUrl;
    updateCheck->_storePageUrl = storeUrl;
    world.CreateObject("VersionCheckManager")->AddComponent<CVersionCheckMgr>()->url = storeUrl;
}

}  // namespace

void RegisterGameScenes(World& world) {
    world.RegisterScene("start", BuildStart);
    // The text styles go on last, when BuildMain has made the scene's labels. The builder in
    // ApplyGameCommandLine keeps the same order, so a step added here is needed there as well.
    world.RegisterScene("main", [](World& w) {
        BuildMain(w);
        ApplyTextStyleFile(w);
    });
    world.RegisterScene("testcard", BuildTestCard);
}

// In each entry the second field says whether the flag takes a value, and those that do end with
// the placeholder shown for it in the help. The names have to match the keys looked up in
// commandLine.extra below, letter for letter, or a flag would be accepted and then have no effect.
std::vector<CommandLine::ExtraFlag> GameCommandLineFlags() {
    return {
        {"taps-per-second", true, "the simulated player taps the field R times a second", "R"},
        {"tap-enemies", true,
         "the share of the simulated player's taps that go to a walking enemy while one is on the field (0 "
         "to "
         "1, default 0)",
         "FRACTION"},
        {"auto-tap", false, "the simulated player keeps auto tap running"},
        {"tap-visitors", false, "the simulated player presses every bird and taco once it is on screen"},
        {"blitz", false, "the simulated player presses the blitz button whenever it is ready"},
        {"press", true,
         "the simulated player presses these buttons (comma-separated names, \"back\" for the back key), one "
         "a second",
         "A,B,..."},
        {"buy", true,
         "the simulated player shops: \"greedy\" buys the cheapest gold step and any gem step it can pay, "
         "and "
         "claims every mission it has reached",
         "greedy"},
        {"ads", true,
         "which advert networks have videos to fill: none, primary, secondary or both (the default)",
         "none|primary|secondary|both"},
        {"check-data", false, "check every data file and exit (0: all good)"},
        {"developer", false, "developer mode: the settings window opens the developer panel"},
        {"cloud-test", false,
         "the cloud save's developer mode: save and load use a record kept in the local store "
         "instead of the game services"},
    };
}

bool ReadAdsFill(const CommandLine& commandLine, AdsFill& fill, std::string& error) {
    // Reset first, so a missing flag leaves both networks filled whatever the caller passed in. A
    // refused value leaves the same defaults behind, together with the error.
    fill = AdsFill{};
    auto it = commandLine.extra.find("ads");
    if (it == commandLine.extra.end()) return true;
    const std::string& v = it->second;
    if (v != "none" && v != "primary" && v != "secondary" && v != "both") {
        error = "--ads expects none, primary, secondary or both, got '" + v + "'";
        return false;
    }
    // "both" sets the two fields, "none" clears them: --ads primary gives primary true and
    // secondary false. The comparison is exact, so "Primary" has already been refused above.
    fill.primary = v == "primary" || v == "both";
    fill.secondary = v == "secondary" || v == "both";
    return true;
}

// Reads and checks every flag value before touching the world, so a false return leaves the
// registered scenes as they were. The first malformed value ends the reading and is the one named
// in error.
bool ApplyGameCommandLine(World& world, const CommandLine& commandLine, std::string& error) {
    float taps = 0;
    if (auto it = commandLine.extra.find("taps-per-second"); it != commandLine.extra.end()) {
        char* end = nullptr;
        taps = std::strtof(it->second.c_str(), &end);
        // strtof stops at the first character it can't use, so "5x" leaves end on the x and is
        // refused. The test is written as !(taps >= 0) because a NaN fails every comparison: taps
        // < 0 would let it through.
        if (!end || *end != '\0' || !(taps >= 0) || taps > 30) {
            error = "--taps-per-second expects a number from 0 to 30, got '" + it->second + "'";
            return false;
        }
    }
    float tapEnemies = 0;
    if (auto it = commandLine.extra.find("tap-enemies"); it != commandLine.extra.end()) {
        char* end = nullptr;
        tapEnemies = std::strtof(it->second.c_str(), &end);
        // The first test refuses an empty value, for which strtof returns 0 without moving end.
        // The bounds are included: 0 and 1 both pass, 1.5 and NaN don't.
        if (end == it->second.c_str() || *end != '\0' || !(tapEnemies >= 0) || tapEnemies > 1) {
            error = "--tap-enemies expects a number from 0 to 1, got '" + it->second + "'";
            return false;
        }
    }
    // A flag without a value counts by its presence alone.
    const bool autoTap = commandLine.extra.count("auto-tap") > 0;
    const bool blitz = commandLine.extra.count("blitz") > 0;
    const bool tapVisitors = commandLine.extra.count("tap-visitors") > 0;
    std::vector<std::string> presses;
    if (auto it = commandLine.extra.find("press"); it != commandLine.extra.end()) {
        // Cuts the list at its commas, keeping the order and dropping empty names: "A,,back" gives
        // "A" and "back". Blanks are not trimmed, so "A, back" would yield a name that starts with
        // a space. The views point into the flag's string, and emplace_back makes the copies that
        // outlast it.
        std::string_view rest = it->second;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            std::string_view name = rest.substr(0, comma);
            if (!name.empty()) presses.emplace_back(name);
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
    }
    // Only the check matters here: a malformed --ads has to fail along with the other flags. The
    // fill itself is dropped at the end of the function.
    AdsFill fill;
    if (!ReadAdsFill(commandLine, fill, error)) return false;
    bool greedy = false;
    if (auto it = commandLine.extra.find("buy"); it != commandLine.extra.end()) {
        if (it->second != "greedy") {
            error = "--buy expects 'greedy', got '" + it->second + "'";
            return false;
        }
        greedy = true;
    }
    const bool developer = commandLine.extra.count("developer") > 0;
    const bool cloudTest = commandLine.extra.count("cloud-test") > 0;
    // --tap-enemies is left out on purpose of this test: it is a share of the taps, so alone it
    // gives the simulated player nothing to do and creates none.
    const bool simulated = taps > 0 || autoTap || blitz || tapVisitors || !presses.empty() || greedy;
    if (developer || cloudTest || simulated) {
        // Without a seed on the command line the player gets 1, so runs that name no seed all hand
        // it the same one.
        const uint64_t seed = commandLine.seed ? *commandLine.seed : 1;
        // Captures by value, because the builder runs when the scene loads, after this function's
        // locals are gone. It stands in for the plain "main" builder and so has to call BuildMain
        // itself. The developer panel comes before the text styles so that they reach its labels
        // too.
        world.RegisterScene("main", [=](World& w) {
            BuildMain(w);
            if (developer) BuildCheatPanel(w);
            if (cloudTest) CloudManager::Instance(w)->_OfflineTest = true;
            ApplyTextStyleFile(w);
            // The developer panel and the cloud test work without a simulated player, so the
            // builder may end here.
            if (!simulated) return;
            auto* player = w.CreateObject("SimulatedPlayer")->AddComponent<SimulatedPlayer>();
            player->_tapsPerSecond = taps;
            player->_tapEnemies = tapEnemies;
            player->_autoTap = autoTap;
            player->_pressBlitz = blitz;
            player->_tapVisitors = tapVisitors;
            player->_seed = seed;
            player->_presses = presses;
            // The buyer sits on the player's own object, which is where FillReport looks for it.
            if (greedy) player->gameObject().AddComponent<GreedyBuyer>();
        });
    }
    return true;
}

// Sections that depend on an object of the main scene are left out when that object is missing, so
// a reader of the report must expect absent keys. The record, store, drop and guardian entries are
// written in any scene.
void FillReport(World& world, nlohmann::json& report) {
    GameRecord& record = GameRecord::Instance();
    report["scene"] = world.activeSceneName();
    {
        // What the saved game went through: flushes made, and each problem the player was told.
        const IPrefStore& store = Prefs::Store();
        nlohmann::json problems = nlohmann::json::array();
        for (const StoreProblem& p : store.Problems())
            problems.push_back({{"kind", StoreProblemName(p.kind)}, {"path", p.path}, {"detail", p.detail}});
        report["store"] = {{"flushes", store.FlushCount()}, {"problems", problems}};
    }
    report["TotalGamePlay"] = record.TotalGamePlay();
    report["TotalTapCount"] = record.TotalTapCount();
    report["FeverTapCount"] = record.FeverTapCount();
    report["Total_Chest_Open"] = record.Total_Chest_Open();
    report["TotalBlitzCount"] = record.TotalBlitzCount();
    report["Total_Use_Potion"] = record.Total_Use_Potion();
    report["magic_keys"] = record.MagicKey();
    report["npc_kills"] = record.Total_Npc_Kill();
    report["tacos_tapped"] = TacoManager::instance ? TacoManager::instance->TacosTapped() : 0;
    report["tutorial_step"] = record.TutorialStep();
    {
        // What the defeated enemies dropped; a full artifact's replacement is counted under
        // item_full and under the kind it turned into.
        ItemGenerator::DropCounts drops;
        // Without a generator, drops keeps its default counts and the section is still written.
        if (GameObject* o = world.Find("Item Generator"))
            if (auto* generator = o->GetComponent<ItemGenerator>()) drops = generator->drops();
        report["drops"] = {{"gold", drops.gold},
                           {"gem", drops.gem},
                           {"key", drops.key},
                           {"item", drops.item},
                           {"item_full", drops.itemFull}};
    }
    nlohmann::json missionLevels = nlohmann::json::array();
    // Pushed in type order, so a level's position in the array is its mission type.
    for (int type = 0; type < GreedyBuyer::kMissionTypes; ++type)
        missionLevels.push_back(record.GetArrayInt(PrefKeys::Mission_Level, type));
    report["mission_levels"] = missionLevels;  // by mission type: levels claimed
    {
        std::vector<GameObject*> guardians;
        world.FindGameObjectsWithTag("Guardian", guardians);
        int64_t timeLeft = 0;
        // Every object with the tag counts as placed, while only those with a Guardian component
        // add to the time. The tag is the one set on the guardian templates, so the two must
        // change together. The sum is 64 bits wide.
        for (GameObject* g : guardians)
            if (auto* guardian = g->GetComponent<Guardian>()) timeLeft += guardian->_showTime;
        report["guardians_placed"] = guardians.size();  // on the field at exit
        report["guardian_time_left"] = timeLeft;        // their seconds left, summed
    }
    // The buyer exists only when --buy greedy was given; otherwise none of the keys in this block
    // appear.
    if (GameObject* o = world.Find("SimulatedPlayer"))
        if (auto* buyer = o->GetComponent<GreedyBuyer>()) {
            nlohmann::json unlocks = nlohmann::json::array();
            nlohmann::json tenths = nlohmann::json::array();
            for (size_t i = 0; i < GameConstant::CHEST_COUNT; ++i) {
                const double t = buyer->unlockSeconds()[i];
                // A negative time marks a chest that was not unlocked by buying. It goes out as
                // null, so that it can't be mistaken for a moment in the run; 0 remains a valid
                // time. The first claims below follow the same rule.
                unlocks.push_back(t < 0 ? nlohmann::json(nullptr) : nlohmann::json(t));
                tenths.push_back(buyer->tenthLevelSeconds()[i]);
            }
            report["purchases"] = buyer->purchases();
            report["chest_unlock_seconds"] = unlocks;      // null: not unlocked by buying
            report["chest_tenth_level_seconds"] = tenths;  // [k]: when level 10 (k + 1) was reached
            nlohmann::json claims = nlohmann::json::array();
            for (double t : buyer->firstClaimSeconds())
                claims.push_back(t < 0 ? nlohmann::json(nullptr) : nlohmann::json(t));
            report["mission_claims"] = buyer->claims();
            report["mission_first_claim_seconds"] = claims;  // by mission type; null: never claimed
            report["rebirths"] = buyer->rebirthSeconds().size();
            report["rebirth_seconds"] = buyer->rebirthSeconds();  // when each rebirth was confirmed
            report["videos_watched"] = buyer->videosWatched();
            report["ad_rewards_paid"] = buyer->rewardsPaid();
        }
    if (GameObject* o = world.Find("Click")) {
        if (auto* click = o->GetComponent<Click>()) {
            report["gold"] = click->_bigInt_Gold.ToString();
            report["gems"] = click->_gem;
            report["gold_per_tap_basic"] = click->GetGoldPerClick_Basic().ToString();
            nlohmann::json chests = nlohmann::json::array();
            for (size_t i = 0; i < click->_CoinBox.size(); ++i) {
                // Slots without a chest are skipped, so a position in the array need not be the
                // slot number; each entry therefore carries its own "slot".
                if (TreasureBox* box = click->Chest(i)) {
                    // Indexed by the chest's state with no range check: the names must follow the
                    // order of the enum, and a new state needs a name here.
                    static const char* kStates[] = {"Idle", "Fever", "Open"};
                    chests.push_back({{"slot", i},
                                      {"level", box->level()},
                                      {"state", kStates[static_cast<int>(box->state())]},
                                      {"fever_taps", box->_feverTapCount}});
                }
            }
            report["chests"] = chests;
        }
    }
    if (GameObject* o = world.Find("AutoGold"))
        if (auto* autoGold = o->GetComponent<AutoGold>())
            report["gold_per_sec_basic"] = autoGold->GetGoldPerSec_Basic().ToString();
    if (GameObject* o = world.Find("CollectionWindow"))
        if (auto* collection = o->GetComponent<CollectionWindow>()) {
            int copies = 0;
            // Copies adds up the counts of all entries, whereas "kinds" is the window's own count.
            for (int c : collection->_collectionCounts) copies += c;
            report["collection"] = {{"kinds", collection->GetCount()},
                                    {"copies", copies},
                                    {"gpc_percent", collection->GetTotalGPC_Per()},
                                    {"gps_percent", collection->GetTotalGPS_Per()}};
        }
    if (GameObject* o = world.Find("BirdManager"))
        if (auto* birds = o->GetComponent<BirdManager>()) {
            report["birds_seen"] = birds->birdsSeen();      // sent out
            report["birds_downed"] = birds->birdsDowned();  // tapped down
        }
    // These two are read from the store rather than from a live object; a key that was never saved
    // reports 0 and an empty text.
    report["PlayTime"] = Prefs::GetFloat("PlayTime", 0.0f);
    report["LastConnectTime"] = Prefs::GetString("LastConnectTime", "");
}

}  // namespace nc
