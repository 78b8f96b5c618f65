/*
 * Plays saved games, leaderboards, achievements and adverts from memory, and keeps the pointers
 * through which the game reaches whichever services are installed. A request does not call back
 * directly: it wraps its callback in an answer, which is posted to a main-thread queue or held
 * until Release. Outcomes such as openStatus or fill are read when the request is made, while
 * saved-game contents are looked up when the answer runs. Many answers capture the fake's address,
 * so it must outlive those still waiting. With nothing installed, Get returns a fake set up to
 * fail sign-in or to have no adverts.
 */
#include "platform/FakeOnlineServices.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/Log.h"
#include "platform/World.h"

namespace nc {

// --- answers -----------------------------------------------------------------------------------

void FakeAnswers::Answer(std::function<void()> answer) {
    if (_holding) {
        _held.push_back(std::move(answer));
        return;
    }
    // A queue given to the fake comes first; otherwise the current world's is looked up for each
    // answer, so a fake can be made before any world exists.
    MainThreadQueue* queue = _queue.get();
    if (!queue && World::Current()) queue = World::Current()->mainThreadQueue().get();
    if (!queue) {
        Log::Warning("[FakeOnlineServices] no frame loop to answer on: the answer is dropped");
        return;
    }
    queue->Post(std::move(answer));
}

void FakeAnswers::Release() {
    // Cleared first, or Answer would put each one straight back into the held list. The swap
    // leaves the loop a list that nothing else can change, and the answers are posted in the order
    // they were asked for.
    _holding = false;
    std::vector<std::function<void()>> held;
    held.swap(_held);
    for (auto& answer : held) Answer(std::move(answer));
}

// --- game services -----------------------------------------------------------------------------

void FakeGameServices::Authenticate(Done done) {
    ++authenticateCalls;
    // The outcome is fixed now, but signedIn changes only when the answer runs, so a request made
    // in between still sees the old state.
    const bool ok = signInSucceeds;
    Answer([this, ok, done = std::move(done)] {
        signedIn = ok;
        if (done) done(ok);
    });
}

void FakeGameServices::PutVersion(const std::string& filename, std::vector<uint8_t> bytes,
                                  double playedTimeSeconds, int64_t lastModifiedMicros) {
    Version v;
    v.meta.filename = filename;
    v.meta.playedTimeSeconds = playedTimeSeconds;
    v.meta.lastModifiedMicros = lastModifiedMicros;
    v.bytes = std::move(bytes);
    // Adds a version and replaces none: two calls with one filename set up a conflict for the next
    // open to settle.
    _cloud[filename].push_back(std::move(v));
}

std::vector<SavedGame> FakeGameServices::Versions(const std::string& filename) const {
    std::vector<SavedGame> out;
    auto it = _cloud.find(filename);
    if (it != _cloud.end())
        for (const Version& v : it->second) out.push_back(v.meta);
    return out;
}

std::vector<uint8_t> FakeGameServices::Bytes(const std::string& filename, size_t version) const {
    auto it = _cloud.find(filename);
    // An unknown file and a version past the end both give an empty result, just like a version
    // saved without bytes.
    if (it == _cloud.end() || version >= it->second.size()) return {};
    return it->second[version].bytes;
}

void FakeGameServices::OpenSavedGame(std::string_view filename, SavedGameDataSource,
                                     SavedGameConflictStrategy strategy, Opened done) {
    // Being signed out outranks openStatus. The filename is copied into the answer below because
    // the caller's view may be gone by the time it runs.
    const SavedGameStatus status = !signedIn ? SavedGameStatus::AuthenticationError : openStatus;
    Answer([this, status, strategy, name = std::string(filename), done = std::move(done)] {
        if (status != SavedGameStatus::Success) {
            if (done) done(status, SavedGame{});
            return;
        }
        std::vector<Version>& versions = _cloud[name];
        if (versions.empty()) {  // a game never saved opens empty
            Version fresh;
            fresh.meta.filename = name;
            versions.push_back(std::move(fresh));
        }
        if (versions.size() > 1) {
            // The conflict rule keeps one version; the first of equals wins.
            auto better = [strategy](const Version& a, const Version& b) {
                return strategy == SavedGameConflictStrategy::UseLongestPlaytime
                           ? a.meta.playedTimeSeconds < b.meta.playedTimeSeconds
                           : a.meta.lastModifiedMicros < b.meta.lastModifiedMicros;
            };
            // max_element returns the first of equal maxima: under UseLongestPlaytime, times of
            // 10, 30 and 30 keep the second version. Any other strategy compares the modification
            // times.
            auto kept = std::max_element(versions.begin(), versions.end(),
                                         [&](const Version& a, const Version& b) { return better(a, b); });
            // Moved out before the clear, since `kept` points into the vector being emptied.
            Version winner = std::move(*kept);
            versions.clear();
            versions.push_back(std::move(winner));
        }
        Version& open = versions.front();
        // Each open hands out a new id, so a handle from an earlier open of the same game no
        // longer matches and its reads and commits end in BadInputError.
        open.meta.openId = _nextOpenId++;
        if (done) done(SavedGameStatus::Success, open.meta);
    });
}

FakeGameServices::Version* FakeGameServices::OpenVersion(const SavedGame& game) {
    auto it = _cloud.find(game.filename);
    // Id 0 marks a closed game. Without this test a closed handle would match a version that a
    // commit has closed.
    if (game.openId == 0 || it == _cloud.end()) return nullptr;
    for (Version& v : it->second)
        if (v.meta.openId == game.openId) return &v;
    return nullptr;
}

void FakeGameServices::ReadSavedGame(const SavedGame& game, Read done) {
    Answer([this, game, status = readStatus, done = std::move(done)] {
        // A named empty vector lets the conditional below choose between two existing vectors,
        // without copying the saved bytes.
        static const std::vector<uint8_t> none;
        // Looked up when the answer runs, so a commit answered since the request has already
        // closed the handle.
        Version* v = OpenVersion(game);
        if (!v) {
            if (done) done(SavedGameStatus::BadInputError, none);
            return;
        }
        if (done) done(status, status == SavedGameStatus::Success ? v->bytes : none);
    });
}

void FakeGameServices::CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                       std::vector<uint8_t> bytes, Committed done) {
    // The lambda is mutable so that the bytes can be moved out of it into the version.
    Answer([this, game, update, status = commitStatus, bytes = std::move(bytes),
            done = std::move(done)]() mutable {
        Version* v = OpenVersion(game);
        if (!v) {
            if (done) done(SavedGameStatus::BadInputError, SavedGame{});
            return;
        }
        // A failed commit leaves the bytes and the open id alone, so the same handle can be used
        // to try again.
        if (status != SavedGameStatus::Success) {
            if (done) done(status, v->meta);
            return;
        }
        v->bytes = std::move(bytes);
        if (update.setDescription) v->meta.description = update.description;
        if (update.setPlayedTime) v->meta.playedTimeSeconds = update.playedTimeSeconds;
        // A counter and not a clock: later commits get higher values, so tests see the same times
        // on every run.
        v->meta.lastModifiedMicros = ++_commitMicros;
        v->meta.openId = 0;  // a commit closes the game
        if (done) done(SavedGameStatus::Success, v->meta);
    });
}

void FakeGameServices::ShowSelectSavedGameUI(std::string_view, int, bool, bool, Opened done) {
    ++pickerScreens;
    // The player backs out of the picker.
    Answer([done = std::move(done)] {
        if (done) done(SavedGameStatus::InternalError, SavedGame{});
    });
}

void FakeGameServices::ReportScore(std::string_view leaderboardId, int64_t score, Done done) {
    // Sign-in is judged and the score recorded at the call, so `scores` shows it even while
    // answers are held. ReportProgress works the same way.
    const bool ok = signedIn;
    if (ok) scores.emplace_back(std::string(leaderboardId), score);
    Answer([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void FakeGameServices::ReportProgress(std::string_view achievementId, double percent, Done done) {
    const bool ok = signedIn;
    if (ok) progress.emplace_back(std::string(achievementId), percent);
    Answer([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void FakeGameServices::LoadScores(std::string_view leaderboardId, LeaderboardStart start, int rowCount,
                                  LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                                  Scores done) {
    // Logged even when signed out, in which case the rows stay empty.
    scoreRequests.push_back({std::string(leaderboardId), start, rowCount, collection, timeSpan});
    std::vector<LeaderboardScore> rows;
    // The row count is clamped to what exists: with 3 rows stored, asking for 25 gives 3 and
    // asking for -1 gives none.
    if (signedIn)
        if (auto it = leaderboardRows.find(std::string(leaderboardId)); it != leaderboardRows.end())
            rows.assign(it->second.begin(),
                        it->second.begin() + std::clamp<ptrdiff_t>(rowCount, 0, std::ssize(it->second)));
    Answer([rows = std::move(rows), done = std::move(done)] {
        if (done) done(rows);
    });
}

void FakeGameServices::LoadAchievements(Achievements done) {
    std::vector<AchievementState> states;
    // Folds the log of reports into one state for each achievement, in the order of their first
    // report.
    if (signedIn)
        for (const auto& [id, percent] : progress) {
            auto it = std::find_if(states.begin(), states.end(),
                                   [&](const AchievementState& a) { return a.id == id; });
            if (it == states.end()) it = states.insert(states.end(), AchievementState{id});
            // Progress is capped at 100 and never falls: reports of 40, 120 and 60 leave 40, 100
            // and 100, and the achievement unlocks at the second.
            it->percent = std::max(it->percent, std::min(percent, 100.0));
            it->unlocked = it->percent >= 100;
        }
    Answer([states = std::move(states), done = std::move(done)] {
        if (done) done(states);
    });
}

// --- adverts -----------------------------------------------------------------------------------

void FakeAdverts::Initialize(std::function<void(bool ok)> done) {
    Answer([ok = initializeSucceeds, done = std::move(done)] {
        if (done) done(ok);
    });
}

void FakeAdverts::LoadRewarded(std::string_view unitId, LoadEvents events) {
    ++loadRequests;
    lastUnitId.assign(unitId);
    _ready = false;  // the held video is dropped
    // Numbers the loads so that only the newest one answers. If two are asked for before either
    // answer runs, the first finds a different number and returns without calling any of its
    // events.
    const uint64_t serial = ++_loadSerial;
    Answer([this, serial, filled = fill, events = std::move(events)] {
        if (serial != _loadSerial) return;  // a later load took over
        if (filled) {
            _ready = true;
            if (events.loaded) events.loaded("fake fill");
        } else if (events.failedToLoad) {
            events.failedToLoad("No fill");
        }
    });
}

void FakeAdverts::ShowRewarded(ShowEvents events) {
    ++showRequests;
    if (!_ready) {
        Answer([events = std::move(events)] {
            if (events.failedToShow) events.failedToShow("no video is loaded");
        });
        return;
    }
    // Showing uses up the video whatever the viewer does, even when the show fails, so another
    // load is needed before the next one.
    _ready = false;
    Answer([how = viewer, events = std::move(events)] {
        switch (how) {
            case Viewer::WatchesToTheEnd:
                // The reward is reported before the close, so a close handler can already know
                // whether it was earned; a viewer who leaves early gets the close alone.
                if (events.earned) events.earned(1, "Reward");
                if (events.closed) events.closed(AdShowResult::Completed);
                break;
            case Viewer::ClosesEarly:
                if (events.closed) events.closed(AdShowResult::Skipped);
                break;
            case Viewer::ShowFails:
                if (events.failedToShow) events.failedToShow("the video could not be shown");
                break;
        }
    });
}

void FakeAdverts::LoadBanner(std::string_view unitId, LoadEvents events) {
    lastUnitId.assign(unitId);
    // Banner loads carry no serial: each one answers, and bannerLoaded keeps the result of the
    // last to do so.
    Answer([this, filled = fill, events = std::move(events)] {
        bannerLoaded = filled;
        if (filled && events.loaded) events.loaded("fake banner");
        if (!filled && events.failedToLoad) events.failedToLoad("No fill");
    });
}

// --- the installed services --------------------------------------------------------------------

namespace {
IGameServices* g_gameServices = nullptr;
// Indexed by the AdNetwork value, which must therefore be 0 or 1. The installed objects are not
// owned here, so they must outlive their use.
IAdverts* g_adverts[2] = {nullptr, nullptr};
}  // namespace

const char* SavedGameStatusName(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success:
            return "Success";
        case SavedGameStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameStatus::InternalError:
            return "InternalError";
        case SavedGameStatus::BadInputError:
            return "BadInputError";
    }
    return "?";
}

namespace {
// The answer of a platform that has none of what was asked: nothing, on the next frame.
template <class Done>
void AnswerNothing(const char* what, Done done) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(std::string("[GameServices] ") + what +
                     "() no frame loop to answer on: the answer is dropped");
        return;
    }
    // The empty braces give the callback a default value for its argument, so one helper serves
    // callbacks of different types.
    world->mainThreadQueue()->Post([done = std::move(done)] {
        if (done) done({});
    });
}
}  // namespace

void IGameServices::LoadScores(std::string_view, LeaderboardStart, int, LeaderboardCollection,
                               LeaderboardTimeSpan, Scores done) {
    AnswerNothing("LoadScores", std::move(done));
}

void IGameServices::LoadAchievements(Achievements done) {
    AnswerNothing("LoadAchievements", std::move(done));
}

void GameServices::Install(IGameServices* services) {
    // Null is accepted and brings back the offline fallback of Get.
    g_gameServices = services;
}

IGameServices& GameServices::Get() {
    if (g_gameServices) return *g_gameServices;
    // Built on the first call that needs it and kept, so later callers share its state.
    static FakeGameServices offline = [] {
        FakeGameServices f;
        f.signInSucceeds = false;
        return f;
    }();
    return offline;
}

void Adverts::Install(AdNetwork network, IAdverts* adverts) {
    g_adverts[static_cast<int>(network)] = adverts;
}

IAdverts& Adverts::Get(AdNetwork network) {
    if (IAdverts* a = g_adverts[static_cast<int>(network)]) return *a;
    // One fallback serves both networks, so its counters and last unit id mix the requests made to
    // either.
    static FakeAdverts none = [] {
        FakeAdverts f;
        f.initializeSucceeds = false;
        f.fill = false;
        return f;
    }();
    return none;
}

}  // namespace nc
