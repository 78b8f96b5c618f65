// In-memory stand-ins for the game services and the advert networks: deterministic, no
// network, and steered by tests (sign-in refused, no fill, a video closed early, two versions of
// a saved game in the cloud). The headless host installs one of each; without a host the
// facades fall back to signed-out, never-filling ones.
//
// Like real services they answer on the frame loop, never inside the call: answers are posted to
// the world's MainThreadQueue (the one given, or the current world's at the time of the call) and
// arrive in the next frame. Hold() keeps answers back until Release(), for tests that look at
// the state while a request is in flight.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/IAdverts.h"
#include "platform/IGameServices.h"
#include "platform/MainThreadQueue.h"

namespace nc {

// Posts answers to the frame loop, or keeps them while held.
class FakeAnswers {
public:
    explicit FakeAnswers(std::shared_ptr<MainThreadQueue> queue) : _queue(std::move(queue)) {}
    void Hold() { _holding = true; }
    // Lets the held answers go, in order; they arrive in the next frame.
    void Release();
    size_t heldCount() const { return _held.size(); }

protected:
    void Answer(std::function<void()> answer);

private:
    std::shared_ptr<MainThreadQueue> _queue;
    bool _holding = false;
    std::vector<std::function<void()>> _held;
};

class FakeGameServices : public IGameServices, public FakeAnswers {
public:
    // queue: where answers go (null: the current world's queue when a request is made).
    explicit FakeGameServices(std::shared_ptr<MainThreadQueue> queue = nullptr)
        : FakeAnswers(std::move(queue)) {}

    // --- what the tests steer ---
    bool signInSucceeds = true;
    bool signedIn = false;
    SavedGameStatus openStatus = SavedGameStatus::Success;
    SavedGameStatus readStatus = SavedGameStatus::Success;
    SavedGameStatus commitStatus = SavedGameStatus::Success;
    // Adds a version of a saved game to the cloud; two or more are a conflict the next open resolves.
    void PutVersion(const std::string& filename, std::vector<uint8_t> bytes, double playedTimeSeconds,
                    int64_t lastModifiedMicros);
    // The versions in the cloud, in the order they were put, and the bytes of one of them.
    std::vector<SavedGame> Versions(const std::string& filename) const;
    std::vector<uint8_t> Bytes(const std::string& filename, size_t version = 0) const;

    // The rows each leaderboard answers a score request with, in rank order (a signed-out
    // player gets none).
    std::map<std::string, std::vector<LeaderboardScore>> leaderboardRows;

    // --- what the tests read ---
    std::optional<GameServicesConfig> initializedWith;
    int authenticateCalls = 0;
    std::vector<std::pair<std::string, int64_t>> scores;
    std::vector<std::pair<std::string, double>> progress;
    int leaderboardScreens = 0;
    int achievementScreens = 0;
    int pickerScreens = 0;
    struct ScoreRequest {
        std::string leaderboardId;
        LeaderboardStart start;
        int rowCount;
        LeaderboardCollection collection;
        LeaderboardTimeSpan timeSpan;
    };
    std::vector<ScoreRequest> scoreRequests;

    // IGameServices
    void Initialize(const GameServicesConfig& config) override { initializedWith = config; }
    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(Done done) override;
    void SignOut() override { signedIn = false; }
    void OpenSavedGame(std::string_view filename, SavedGameDataSource source,
                       SavedGameConflictStrategy strategy, Opened done) override;
    void ReadSavedGame(const SavedGame& game, Read done) override;
    void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> bytes,
                         Committed done) override;
    void ShowSelectSavedGameUI(std::string_view title, int maxDisplayed, bool allowCreate, bool allowDelete,
                               Opened done) override;
    void ReportScore(std::string_view leaderboardId, int64_t score, Done done) override;
    void ReportProgress(std::string_view achievementId, double percent, Done done) override;
    void ShowLeaderboardUI() override { ++leaderboardScreens; }
    void ShowAchievementsUI() override { ++achievementScreens; }
    void LoadScores(std::string_view leaderboardId, LeaderboardStart start, int rowCount,
                    LeaderboardCollection collection, LeaderboardTimeSpan timeSpan, Scores done) override;
    // The achievements given progress while signed in, each at its highest progress.
    void LoadAchievements(Achievements done) override;

private:
    struct Version {
        SavedGame meta;
        std::vector<uint8_t> bytes;
    };
    Version* OpenVersion(const SavedGame& game);

    std::map<std::string, std::vector<Version>> _cloud;
    uint64_t _nextOpenId = 1;
    int64_t _commitMicros = 0;
};

class FakeAdverts : public IAdverts, public FakeAnswers {
public:
    // How the player treats a shown video.
    enum class Viewer { WatchesToTheEnd, ClosesEarly, ShowFails };

    explicit FakeAdverts(std::shared_ptr<MainThreadQueue> queue = nullptr) : FakeAnswers(std::move(queue)) {}

    // --- what the tests steer ---
    bool initializeSucceeds = true;
    bool fill = true;  // a load finds a video
    Viewer viewer = Viewer::WatchesToTheEnd;

    // --- what the tests read ---
    int loadRequests = 0;
    int showRequests = 0;
    std::string lastUnitId;
    bool bannerLoaded = false;
    bool bannerVisible = false;

    // IAdverts
    void Initialize(std::function<void(bool ok)> done) override;
    void LoadRewarded(std::string_view unitId, LoadEvents events) override;
    bool IsRewardedReady() const override { return _ready; }
    void ShowRewarded(ShowEvents events) override;
    void LoadBanner(std::string_view unitId, LoadEvents events) override;
    void ShowBanner() override { bannerVisible = bannerLoaded; }
    void HideBanner() override { bannerVisible = false; }

private:
    bool _ready = false;
    uint64_t _loadSerial = 0;  // a later load overrides the answer of an earlier one
};

}  // namespace nc
