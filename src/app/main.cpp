// ninechests: parses the command line, picks the host and runs the game.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/CloudManager.h"
#include "online/StandInAdverts.h"
#include "platform/AtomicFile.h"
#include "platform/CommandLine.h"
#include "platform/DataFolderLock.h"
#include "platform/DeviceLanguage.h"
#include "platform/HeadlessHost.h"
#include "platform/IAdverts.h"
#include "platform/LocalGameServices.h"
#include "platform/Log.h"
#include "platform/RecordBackups.h"
#include "platform/SqlitePrefStore.h"
#include "scenes/AdsData.h"
#include "scenes/DataReader.h"
#include "scenes/GameScenes.h"
#include "scenes/MainScene.h"
#ifdef NC_HAVE_SDL
#include "platform/sdl/DesktopHost.h"
#endif

namespace {

// Exit codes: 0 done, 1 the game could not start, 2 a bad command line, 3 another game holds
// the data folder.
constexpr int kExitAlreadyRunning = 3;

// Uninstalls a provider as the scope ends; declared after the provider, so it runs first.
struct UninstallAtExit {
    std::function<void()> uninstall;
    ~UninstallAtExit() { uninstall(); }
};

volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) {
    g_stopRequested = 1;
}

// The store: a database file under the data folder; a headless run without --data-dir keeps a
// fresh game in memory so that simulator runs never touch a player's save.
std::unique_ptr<nc::IPrefStore> OpenStore(const nc::CommandLine& cl) {
    if (cl.headless && cl.dataDir.empty()) return std::make_unique<nc::MemoryPrefStore>();
    // A file that cannot be opened leaves a store that keeps this run in memory (said on stderr).
    const std::string path = nc::ResolveDataDir(cl.dataDir) + "/prefs.db";
    auto store = nc::SqlitePrefStore::Open(path);
    if (store->MovedAsidePath().empty() || !cl.headless) return store;
    // Headless, nobody can be asked: a damaged store is replaced by its newest good backup.
    std::string said;
    if (store->RestoreNewestBackup(said))
        std::fprintf(stderr, "ninechests: the saved game was damaged: %s\n", said.c_str());
    else
        std::fprintf(stderr, "ninechests: the saved game was damaged and %s; a fresh game starts\n",
                     said.c_str());
    return store;
}

// A run that could not reach its saved game says so again as it ends: its progress is gone.
void SayUnsavedAtQuit(const nc::IPrefStore& store) {
    for (const nc::StoreProblem& p : store.Problems())
        if (p.kind == nc::StoreProblem::Kind::CannotOpen)
            std::fprintf(stderr, "ninechests: this run's progress was not saved: \"%s\" %s\n", p.path.c_str(),
                         p.detail.c_str());
}

// --restore-backup: the newest good backup in place of the store, then exit.
int RestoreBackup(const nc::CommandLine& cl) {
    const std::string path = nc::ResolveDataDir(cl.dataDir) + "/prefs.db";
    std::string said;
    const bool restored = nc::SqlitePrefStore::RestoreNewestBackup(path, said);
    std::fprintf(restored ? stdout : stderr, "ninechests: %s\n", said.c_str());
    return restored ? 0 : 1;
}

// The cloud record of `store` as the game builds it: the main scene opens headless over a copy
// of the store (opening a game counts a start, pays time away and runs the clocks; none of that
// may reach the player's save) and gives the record its lists and the guardians on the field;
// the values come from the store itself.
bool RecordOf(const nc::CommandLine& cl, const nc::IPrefStore& store, std::string& record,
              std::string& error) {
    nc::MemoryPrefStore copy;
    for (const auto& [key, value] : store.Entries()) copy.Set(key, value);
    nc::HeadlessHost::Config config;
    config.store = &copy;
    config.now = cl.now ? *cl.now : nc::SystemWallClock().Now();
    config.systemLanguage = cl.lang.empty() ? nc::DetectSystemLanguage() : cl.lang;
    nc::HeadlessHost host(config);
    nc::RegisterGameScenes(host.world());
    host.Load("start");
    if (!host.RunUntil([&] { return host.world().activeSceneName() == "main"; }, 2.0)) {
        error = "the game did not open its main scene";
        return false;
    }
    host.Step(2);  // every component of the main scene has started
    nc::CloudManager::RecordShape shape = nc::CloudManager::ShapeOf(host.world());
    // Opening the scene ran each guardian's first timer tick, a second off its time: the save
    // holds the time it had.
    for (auto& guardian : shape.placed) {
        const std::string key = "Guardian_ShowTime" + std::to_string(guardian.id);
        if (store.HasKey(key)) guardian.showTime = store.GetInt(key, guardian.showTime);
    }
    record = nc::CloudManager::BuildRecord(store, shape, config.now);
    return true;
}

// --export-save FILE: the saved game's record to FILE ("-": standard output), then exit.
int ExportSave(const nc::CommandLine& cl) {
    auto store = nc::SqlitePrefStore::Open(nc::ResolveDataDir(cl.dataDir) + "/prefs.db");
    std::string record, error;
    if (!RecordOf(cl, *store, record, error)) {
        std::fprintf(stderr, "ninechests: the save was not exported: %s\n", error.c_str());
        return 1;
    }
    if (cl.exportSave == "-") {
        std::fwrite(record.data(), 1, record.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!nc::WriteFileAtomically(cl.exportSave, record, error)) {
        std::fprintf(stderr, "ninechests: the save was not exported: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stdout, "ninechests: the saved game is in \"%s\"\n", cl.exportSave.c_str());
    return 0;
}

// --import-save FILE: a record from FILE ("-": standard input) applied to the saved game, through
// the checks of a cloud load and after keeping the game as it stood; then exit.
int ImportSave(const nc::CommandLine& cl) {
    std::FILE* in = cl.importSave == "-" ? stdin : std::fopen(cl.importSave.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "ninechests: the save was not imported: cannot read \"%s\"\n",
                     cl.importSave.c_str());
        return 1;
    }
    // One byte past the limit is enough to refuse a record that is too large.
    std::string text(nc::CloudManager::kMaxRecordBytes + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), in));
    if (in != stdin) std::fclose(in);
    // An editor's final line break is not part of the record.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::string error = nc::CloudManager::Refusal(text);
    if (!error.empty()) {
        std::fprintf(stderr, "ninechests: the save was not imported: %s\n", error.c_str());
        return 1;
    }
    auto store = nc::SqlitePrefStore::Open(nc::ResolveDataDir(cl.dataDir) + "/prefs.db");
    if (!store->Writable()) {
        std::fprintf(stderr, "ninechests: the save was not imported: the saved game cannot be written\n");
        return 1;
    }
    std::string before;
    if (!RecordOf(cl, *store, before, error) || !nc::RecordBackups::Get().Keep(before, error)) {
        std::fprintf(stderr,
                     "ninechests: the save was not imported: the game before it could not be kept: %s\n",
                     error.c_str());
        return 1;
    }
    const nc::CloudManager::LoadResult r = nc::CloudManager::ApplyRecord(*store, text);
    if (!r.applied) {
        std::fprintf(stderr, "ninechests: the save was not imported: %s\n", r.error.c_str());
        return 1;
    }
    std::fprintf(stdout,
                 "ninechests: imported %d keys (%d broken pieces skipped); the game before is in \"%s\"\n",
                 r.written, r.skipped, nc::RecordBackups::Get().NewestPlace().c_str());
    return 0;
}

// The game services --services names: "local" keeps the player on this machine, in the data
// folder's "services"; "offline" fails every request. Null for "": the host's own.
std::unique_ptr<nc::IGameServices> MakeGameServices(const nc::CommandLine& cl, std::string_view which) {
    if (which == "offline") return std::make_unique<nc::OfflineGameServices>();
    if (which == "local")
        return std::make_unique<nc::LocalGameServices>(nc::ResolveDataDir(cl.dataDir) + "/services");
    return nullptr;
}

int RunHeadless(const nc::CommandLine& cl, nc::IPrefStore& store) {
    // Ctrl-C or a kill ends the run the way closing the game does: it saves first.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    nc::HeadlessHost::Config config;
    config.store = &store;
    config.now = cl.now ? *cl.now : nc::SystemWallClock().Now();
    config.systemLanguage = cl.lang.empty() ? nc::DetectSystemLanguage() : cl.lang;
    if (cl.seed) config.seed = *cl.seed;
    // Made before the host, so it outlives the scene's teardown; the host installs its stand-in,
    // which --services replaces.
    const auto services = MakeGameServices(cl, cl.services);
    const UninstallAtExit uninstallServices{[] { nc::GameServices::Install(nullptr); }};
    nc::HeadlessHost host(config);
    if (services) nc::GameServices::Install(services.get());
    nc::World& world = host.world();
    nc::RegisterGameScenes(world);
    std::string error;
    if (!nc::ApplyGameCommandLine(world, cl, error)) {
        std::fprintf(stderr, "ninechests: %s\n", error.c_str());
        return 2;
    }
    nc::AdsFill fill;
    nc::ReadAdsFill(cl, fill, error);  // checked with the other game flags
    host.adverts(nc::AdNetwork::AdMob).fill = fill.primary;
    host.adverts(nc::AdNetwork::VideoAds).fill = fill.secondary;

    const auto wallStart = std::chrono::steady_clock::now();
    host.Load(cl.scene.empty() ? "start" : cl.scene);
    const int64_t limit = cl.seconds ? nc::SecondsToMicros(*cl.seconds) : -1;
    uint64_t frames = 0;
    // Wall seconds each game hour took, so a slowdown late in a long run shows where it starts.
    constexpr int64_t kHourMicros = 3600LL * 1000 * 1000;
    std::vector<double> hourWallSeconds;
    auto hourStart = wallStart;
    int64_t nextHour = kHourMicros;
    while ((limit < 0 || world.clock().NowMicros() < limit) && !world.application().quitRequested() &&
           !g_stopRequested) {
        host.Step();
        ++frames;
        if (world.clock().NowMicros() >= nextHour) {
            const auto now = std::chrono::steady_clock::now();
            hourWallSeconds.push_back(std::chrono::duration<double>(now - hourStart).count());
            hourStart = now;
            nextHour += kHourMicros;
        }
    }
    // Leaving as a player closing the game would: the quit event lets the game save.
    host.Quit();
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (cl.report) {
        nlohmann::json report;
        report["frames"] = frames;
        report["game_seconds"] = world.clock().TimeSeconds();
        report["wall_seconds"] = wallSeconds;
        report["hour_wall_seconds"] = hourWallSeconds;  // [h]: game hour h + 1, the first with the load
        nc::FillReport(world, report);
        std::cout << report.dump() << std::endl;
    }
    return 0;
}

#ifdef NC_HAVE_SDL
int RunWindow(const nc::CommandLine& cl, nc::IPrefStore& store) {
    nc::DesktopHost::Config config;
    config.store = &store;
    config.now = cl.now;
    config.systemLanguage = cl.lang.empty() ? nc::DetectSystemLanguage() : cl.lang;
    if (cl.seed) config.seed = *cl.seed;
    config.frameStats = cl.frameStats;
    config.renderer = cl.renderer;
    config.screenshotPath = cl.screenshot;
    config.seconds = cl.seconds;
    if (!cl.screenshot.empty() && !cl.seconds) config.seconds = 1.0;
    // The desktop has no game-services platform: the player lives on this machine unless told.
    // Made before the host, so it outlives the scene's teardown.
    const auto services = MakeGameServices(cl, cl.services.empty() ? "local" : cl.services);
    const UninstallAtExit uninstallServices{[] { nc::GameServices::Install(nullptr); }};
    nc::DesktopHost host(config);
    nc::GameServices::Install(services.get());
    std::string error;
    if (!host.Open(error)) {
        std::fprintf(stderr, "ninechests: %s (try --headless)\n", error.c_str());
        return 1;
    }
    nc::World& world = host.world();
    nc::RegisterGameScenes(world);
    if (!nc::ApplyGameCommandLine(world, cl, error)) {
        std::fprintf(stderr, "ninechests: %s\n", error.c_str());
        return 2;
    }
    // The desktop's own advert networks, with fill as --ads says.
    nc::AdsFill fill;
    nc::ReadAdsFill(cl, fill, error);
    nc::AdsValues ads;
    {
        nc::DataReader data(nc::kAdsDataFile);
        nc::ReadAdsData(data, ads);  // checked at start with the other data files
    }
    auto standIn = [&](const nc::AdsValues::StandIn& v, bool filled, bool banner) {
        nc::StandInAdverts::Settings s;
        s.fillRate = filled ? v.fillRate : 0.0f;
        // A screenshot run steps game time faster than the wall clock: its loads answer at once.
        s.loadDelaySeconds = cl.screenshot.empty() ? v.loadDelaySeconds : 0.0f;
        s.videoSeconds = v.videoSeconds;
        s.card = v.card;
        s.banner = banner;
        return std::make_unique<nc::StandInAdverts>(world, s, cl.seed ? static_cast<uint32_t>(*cl.seed) : 1u);
    };
    auto primary = standIn(ads.primary, fill.primary, true);
    auto secondary = standIn(ads.secondary, fill.secondary, false);
    nc::Adverts::Install(nc::AdNetwork::AdMob, primary.get());
    nc::Adverts::Install(nc::AdNetwork::VideoAds, secondary.get());
    world.LoadScene(cl.scene.empty() ? "start" : cl.scene);
    host.Run();
    if (cl.frameStats)
        std::fprintf(stderr,
                     "ninechests: first frame after %.0f ms; frame work median %.2f ms, worst %.2f ms; "
                     "whole frame CPU median %.2f ms (%s drawing) over %llu frames\n",
                     host.firstFrameMs(), host.MedianFrameMs(), host.WorstFrameMs(), host.MedianFrameCpuMs(),
                     host.softwareRendering() ? "software" : "GPU",
                     static_cast<unsigned long long>(host.frames()));
    if (cl.report) {
        nlohmann::json report;
        report["frames"] = host.frames();
        report["game_seconds"] = world.clock().TimeSeconds();
        report["first_frame_ms"] = host.firstFrameMs();
        report["median_frame_ms"] = host.MedianFrameMs();
        report["median_frame_cpu_ms"] = host.MedianFrameCpuMs();
        report["renderer"] = host.softwareRendering() ? "software" : "gpu";
        nc::FillReport(world, report);
        std::cout << report.dump() << std::endl;
    }
    // The scene still runs its teardown; it gets the never-filling networks from here on.
    nc::Adverts::Install(nc::AdNetwork::AdMob, nullptr);
    nc::Adverts::Install(nc::AdNetwork::VideoAds, nullptr);
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto extraFlags = nc::GameCommandLineFlags();
    nc::CommandLine cl;
    std::string error;
    if (!nc::CommandLine::Parse(args, extraFlags, cl, error)) {
        std::fprintf(stderr, "ninechests: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(nc::CommandLine::Usage(extraFlags).c_str(), stdout);
        return 0;
    }
    if (cl.headless && cl.services == "local" && cl.dataDir.empty()) {
        // A headless run without a data folder keeps nothing on the disk, the player included.
        std::fprintf(stderr,
                     "ninechests: --services local keeps the player in the data folder: a headless run needs "
                     "--data-dir DIR for it\n");
        return 2;
    }
    nc::Log::SetEnabled(nc::Log::IsDebugBuild());
    // Every data file is checked before anything starts: a broken one names its file and field,
    // on standard error in every build, and the game does not start half-built. A broken
    // language file only warns: the game falls back to English for it.
    {
        const bool checkOnly = cl.extra.count("check-data") > 0;
        std::string dataError, textProblem;
        const bool good = nc::CheckGameData(dataError, checkOnly ? nullptr : &textProblem);
        if (checkOnly) {
            std::fprintf(good ? stdout : stderr, "%s\n", good ? "data files: all good" : dataError.c_str());
            return good ? 0 : 1;
        }
        if (!good) {
            std::fprintf(stderr, "ninechests: %s\n", dataError.c_str());
            return 1;
        }
        if (!textProblem.empty())
            std::fprintf(stderr, "ninechests: warning: %s (that language falls back to English)\n",
                         textProblem.c_str());
    }

    // One game per data folder: a second one stops here, before it reads or writes the store.
    std::unique_ptr<nc::DataFolderLock> lock;
    // A run with a data folder keeps the games a load or an import replaced as files in it.
    std::unique_ptr<nc::FileRecordBackups> backups;
    const UninstallAtExit uninstallBackups{[] { nc::RecordBackups::Install(nullptr); }};
    if (!cl.headless || !cl.dataDir.empty()) {
        const std::string dir = nc::ResolveDataDir(cl.dataDir);
        backups = std::make_unique<nc::FileRecordBackups>(dir);
        nc::RecordBackups::Install(backups.get());
        std::string why;
        switch (nc::DataFolderLock::Acquire(dir, lock, why)) {
            case nc::DataFolderLock::Result::Locked:
                break;
            case nc::DataFolderLock::Result::HeldElsewhere:
                std::fprintf(stderr, "ninechests: the game is already running with the data folder \"%s\"\n",
                             dir.c_str());
                return kExitAlreadyRunning;
            case nc::DataFolderLock::Result::NoLock:
                std::fprintf(
                    stderr, "ninechests: warning: %s; the data folder is not guarded against a second game\n",
                    why.c_str());
                break;
        }
    }

    if (cl.restoreBackup) return RestoreBackup(cl);
    if (!cl.exportSave.empty() || !cl.importSave.empty()) {
        // The game opens only to lend the record its lists; its lines would bury the answer.
        nc::Log::SetEnabled(false);
        return !cl.exportSave.empty() ? ExportSave(cl) : ImportSave(cl);
    }
    auto store = OpenStore(cl);
    if (cl.headless) {
        if (!cl.screenshot.empty()) {
            std::fprintf(stderr, "ninechests: --screenshot needs the window (drop --headless)\n");
            return 2;
        }
        const int code = RunHeadless(cl, *store);
        SayUnsavedAtQuit(*store);
        return code;
    }
#ifdef NC_HAVE_SDL
    const int code = RunWindow(cl, *store);
    SayUnsavedAtQuit(*store);
    return code;
#else
    std::fprintf(stderr, "ninechests: this build has no window; run it with --headless\n");
    return 2;
#endif
}
