// The game services as the game uses them: the platform client set up when the main scene
// starts, sign-in on demand with a small notice shown while it runs, the two leaderboards (the
// items score and the rebirth count), the one achievement, and the platform's leaderboard and
// achievement screens. Written against IGameServices only, so any provider can stand behind it.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace nc {

class MessageBox;

class GooglePlayManager : public ComponentOf<GooglePlayManager> {
public:
    static constexpr const char* kObjectName = "GooglePlayManager";
    static GooglePlayManager* instance;

    // Scene value: the sign-in notice.
    MessageBox* _msgBox_Google_Login = nullptr;

    // Configuration (never shown to the player).
    std::string _achievementId;
    std::string _leaderboardId_Items;
    std::string _leaderboardId_Rebirth;

    bool isAuthenticated() const;
    void SignIn();
    void SignOut();
    void Show_GoogleLogin();
    void Close_GoogleLogin();
    void UnlockAchievement(int score);
    void ShowAchievementUI();
    void ReportScore(const std::string& Leaderboard_ID, int score);
    void Send_Score();
    void ShowLeaderboardUI();

    // The items score (the collection's gold-per-tap plus gold-per-second percent) and the
    // rebirth score, as they stand now.
    int ItemScore() const;
    static int RebirthScore();

    // Waits 10 s, then hides the sign-in notice.
    Routine CO_Close_GoogleLogin();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Runs `act` at once for a signed-in player; otherwise shows the notice while the platform
    // signs the player in and runs it only on success. `act` must not reach this manager: the
    // answer may come after it is gone.
    void WithSignedInPlayer(std::function<void()> act, bool closeNoticeLater);
    RoutineHandle _closeLater;
};

}  // namespace nc
