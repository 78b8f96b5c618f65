// The game-services platform as the game sees it: signing the player in, saved games in the
// cloud, leaderboards and achievements. The cloud save and the game-services manager are written
// against this interface only; a platform SDK, our own server or the desktop's local profile
// implements it, and FakeGameServices (FakeOnlineServices.h) stands in for tests.
//
// Every operation returns at once; its outcome arrives through the callback given, always on
// the frame loop and never inside the call that started it (an implementation whose SDK answers
// on another thread hands the answer over through the world's MainThreadQueue). A callback that
// reaches scene objects holds them through Ref, not raw pointers: the answer may come after
// they are gone.
//
// Saved games are opened by name with a data source and a conflict rule: when the cloud holds
// more than one version of a game (two devices saved it), the rule picks the one the open
// returns, and a commit to it replaces them all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nc {

// The outcome of a saved-game request; logs name it with SavedGameStatusName.
enum class SavedGameStatus { Success, AuthenticationError, TimeoutError, InternalError, BadInputError };
const char* SavedGameStatusName(SavedGameStatus status);

enum class SavedGameDataSource { ReadCacheOrNetwork, ReadNetworkOnly };

enum class SavedGameConflictStrategy {
    UseLongestPlaytime,    // the version with the most play time
    UseMostRecentlySaved,  // the version saved last
};

// An opened saved game: what a read or a commit refers to.
struct SavedGame {
    std::string filename;
    uint64_t openId = 0;  // 0: not open
    double playedTimeSeconds = 0;
    int64_t lastModifiedMicros = 0;
    std::string description;
};

// What a commit changes besides the bytes; fields left unset keep their values.
struct SavedGameUpdate {
    bool setDescription = false;
    std::string description;
    bool setPlayedTime = false;
    double playedTimeSeconds = 0;
};

// Which part of a leaderboard a score request returns, from whom and over which time.
enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

// One row of a leaderboard as the platform reports it.
struct LeaderboardScore {
    int rank = 0;
    std::string userId;
    std::string leaderboardId;
    std::string formattedValue;
    int64_t value = 0;
    std::string userName;  // the player's display name
};

// One achievement of the local player as the platform reports it.
struct AchievementState {
    std::string id;
    double percent = 0;  // progress, 100 when unlocked
    bool unlocked = false;
    int64_t unlockedMicros = 0;  // when it was unlocked (wall-clock microseconds), 0 when not
};

// How the game sets the platform client up when the main scene starts.
struct GameServicesConfig {
    bool enableSavedGames = true;
    bool debugLog = false;
};

class IGameServices {
public:
    using Done = std::function<void(bool success)>;
    using Opened = std::function<void(SavedGameStatus, const SavedGame&)>;
    using Read = std::function<void(SavedGameStatus, const std::vector<uint8_t>& bytes)>;
    using Committed = std::function<void(SavedGameStatus, const SavedGame&)>;
    using Scores = std::function<void(const std::vector<LeaderboardScore>& scores)>;
    using Achievements = std::function<void(const std::vector<AchievementState>& achievements)>;

    virtual ~IGameServices() = default;

    // Sets the client up and makes it the active platform; once per run, before the rest.
    virtual void Initialize(const GameServicesConfig& config) = 0;

    // --- the player ---
    virtual bool IsAuthenticated() const = 0;
    // Asks the platform to sign the local player in (it may show its own screens).
    virtual void Authenticate(Done done) = 0;
    virtual void SignOut() = 0;
    // The signed-in player's display name ("" when signed out or unknown).
    virtual std::string LocalPlayerName() const { return {}; }

    // --- saved games ---
    virtual void OpenSavedGame(std::string_view filename, SavedGameDataSource source,
                               SavedGameConflictStrategy strategy, Opened done) = 0;
    // The bytes of an opened game (empty when it was never written).
    virtual void ReadSavedGame(const SavedGame& game, Read done) = 0;
    virtual void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                 std::vector<uint8_t> bytes, Committed done) = 0;
    // The platform's own saved-game picker (a developer tool): the choice, or a failure status
    // when the player backs out.
    virtual void ShowSelectSavedGameUI(std::string_view title, int maxDisplayed, bool allowCreate,
                                       bool allowDelete, Opened done) = 0;

    // --- leaderboards and achievements ---
    virtual void ReportScore(std::string_view leaderboardId, int64_t score, Done done = {}) = 0;
    // Progress in percent; 100 unlocks the achievement.
    virtual void ReportProgress(std::string_view achievementId, double percent, Done done = {}) = 0;
    virtual void ShowLeaderboardUI() = 0;
    // Up to rowCount rows of a leaderboard; none when the request fails. A platform without
    // leaderboards keeps this default, which answers with none on the next frame.
    virtual void LoadScores(std::string_view leaderboardId, LeaderboardStart start, int rowCount,
                            LeaderboardCollection collection, LeaderboardTimeSpan timeSpan, Scores done);
    virtual void ShowAchievementsUI() = 0;
    // The local player's achievements that have progress; none when the request fails. The
    // default answers with none on the next frame.
    virtual void LoadAchievements(Achievements done);
};

// The installed game services (a signed-out stand-in that refuses sign-in when none is).
class GameServices {
public:
    static void Install(IGameServices* services);  // not owned; nullptr uninstalls
    static IGameServices& Get();
};

}  // namespace nc
