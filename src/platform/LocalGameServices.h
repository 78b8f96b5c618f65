// The desktop's game services: there is no platform account on a desktop, so the player, the
// saved games and the scores live in a folder on this machine (the data folder's "services").
//
//   profile.json             the player's display name; a returning player is signed in at
//                            start, a fresh one is asked for a name on the first sign-in
//   <game>.save              a saved game: one line of JSON (play time, last change,
//                            description, size) and then its bytes
//   <game>.<tag>.save        another version of the same game (copied in from another
//                            machine, or left by a crash between writes); an open picks one
//                            by the conflict rule and the next commit replaces them all
//   scores.json              the player's best score on each leaderboard
//   achievements.json        each achievement's highest progress and when it reached 100
//
// The folder is made on the first write. Every answer comes on a later frame through the
// MainThreadQueue of the world current at the call, so the provider outlives scene loads. A
// file that cannot be read is logged and set aside as "<file>.damaged" (kept for the player,
// never read again); nothing breaks because of one.
//
// OfflineGameServices answers every request with a failure, as a platform out of reach would.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/IGameServices.h"

namespace nc {

class LocalGameServices : public IGameServices {
public:
    static constexpr size_t kMaxNameCharacters = 16;
    // A saved game larger than this is not read (the game's records are far smaller).
    static constexpr size_t kMaxSavedGameBytes = 16 * 1024 * 1024;
    static constexpr const char* kUserId = "local";

    // folder: where the files live (made on the first write).
    explicit LocalGameServices(std::string folder);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    const std::string& folder() const { return _folder; }

    // The name as stored: trimmed of spaces, 1 to kMaxNameCharacters characters of UTF-8
    // text without control characters; nullopt when it cannot be one.
    static std::optional<std::string> CleanDisplayName(std::string_view typed);
    // A saved game's name may only hold A-Z, a-z, 0-9, '_' and '-', so it never leaves the folder.
    static bool IsPlainName(std::string_view name);

    // IGameServices
    void Initialize(const GameServicesConfig& config) override;
    bool IsAuthenticated() const override { return _signedIn; }
    void Authenticate(Done done) override;
    void SignOut() override;
    std::string LocalPlayerName() const override { return _signedIn ? _name : std::string(); }
    void OpenSavedGame(std::string_view filename, SavedGameDataSource source,
                       SavedGameConflictStrategy strategy, Opened done) override;
    void ReadSavedGame(const SavedGame& game, Read done) override;
    void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> bytes,
                         Committed done) override;
    void ShowSelectSavedGameUI(std::string_view title, int maxDisplayed, bool allowCreate, bool allowDelete,
                               Opened done) override;
    void ReportScore(std::string_view leaderboardId, int64_t score, Done done) override;
    void ReportProgress(std::string_view achievementId, double percent, Done done) override;
    void ShowLeaderboardUI() override;
    void LoadScores(std::string_view leaderboardId, LeaderboardStart start, int rowCount,
                    LeaderboardCollection collection, LeaderboardTimeSpan timeSpan, Scores done) override;
    void ShowAchievementsUI() override;
    void LoadAchievements(Achievements done) override;

private:
    // One version of a saved game on the disk.
    struct Version {
        std::string path;
        SavedGame meta;
    };
    // What an open handed out: the version it picked (none for a game never written).
    struct Opening {
        std::string filename;
        std::optional<Version> version;
    };

    std::string PathOf(std::string_view file) const { return _folder + "/" + std::string(file); }
    bool MakeFolder(std::string& error) const;
    void LoadProfile();
    void FinishSignIn(std::optional<std::string> typed);
    std::vector<Version> VersionsOf(std::string_view filename);
    std::optional<Version> ReadVersionHeader(const std::string& path, std::string* bytes);
    void SetAside(const std::string& path, std::string_view why);
    // A JSON object file of the folder (empty when missing or damaged), and its atomic write.
    nlohmann::json ReadObject(std::string_view file);
    bool WriteObject(std::string_view file, const nlohmann::json& object, std::string& error) const;

    std::string _folder;
    GameServicesConfig _config;
    std::string _name;  // the stored profile's name ("" without one)
    bool _signedIn = false;
    bool _asking = false;  // the name dialogue is open
    std::vector<Done> _waitingForName;
    std::map<uint64_t, Opening> _open;
    uint64_t _nextOpenId = 1;
    // Answers and the name dialogue check it before they touch the provider: it may be gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class OfflineGameServices : public IGameServices {
public:
    void Initialize(const GameServicesConfig&) override {}
    bool IsAuthenticated() const override { return false; }
    void Authenticate(Done done) override;
    void SignOut() override {}
    void OpenSavedGame(std::string_view filename, SavedGameDataSource source,
                       SavedGameConflictStrategy strategy, Opened done) override;
    void ReadSavedGame(const SavedGame& game, Read done) override;
    void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> bytes,
                         Committed done) override;
    void ShowSelectSavedGameUI(std::string_view title, int maxDisplayed, bool allowCreate, bool allowDelete,
                               Opened done) override;
    void ReportScore(std::string_view leaderboardId, int64_t score, Done done) override;
    void ReportProgress(std::string_view achievementId, double percent, Done done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
};

}  // namespace nc
