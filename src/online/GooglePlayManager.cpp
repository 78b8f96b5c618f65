/*
 * Sets up the platform's game services at scene start and passes scores, the achievement and the
 * platform screens on to them. The two screens and Send_Score share one path, WithSignedInPlayer,
 * which acts at once for a signed-in player and otherwise only after a successful sign-in.
 * UnlockAchievement and ReportScore go straight to the services and start no sign-in. The first
 * manager to wake holds `instance` until it is destroyed.
 */
#include "online/GooglePlayManager.h"

#include <utility>

#include "core/GameRecord.h"
#include "economy/Click.h"
#include "flow/MessageBox.h"
#include "platform/GameObject.h"
#include "platform/IGameServices.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"

namespace nc {

GooglePlayManager* GooglePlayManager::instance = nullptr;

namespace {
constexpr float kNoticeTimeoutSeconds = 10.0f;
constexpr double kCompletePercent = 100.0;
constexpr int kAchievementScore = 100;

IGameServices& Services() {
    return GameServices::Get();
}
}  // namespace

void GooglePlayManager::Awake() {
    if (instance && instance != this) {
        Log::Warning("[GooglePlayManager] Awake() a manager exists already; this one removes itself");
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
}

// A duplicate removed by Awake also passes through here, so the check keeps it from clearing the
// pointer to the manager that stays.
void GooglePlayManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GooglePlayManager::Start() {
    GameServicesConfig config;
    config.enableSavedGames = true;
    config.debugLog = true;
    Services().Initialize(config);
}

bool GooglePlayManager::isAuthenticated() const {
    return Services().IsAuthenticated();
}

void GooglePlayManager::SignIn() {
    Log::Info("[GooglePlayManager] SignIn()");
    // The answer is dropped here; whoever needs the outcome asks isAuthenticated later.
    Services().Authenticate([](bool) {});
}

void GooglePlayManager::SignOut() {
    Log::Info("[GooglePlayManager] SignOut()");
    Services().SignOut();
}

void GooglePlayManager::Show_GoogleLogin() {
    if (!_msgBox_Google_Login) {
        Log::Warning("[GooglePlayManager] Show_GoogleLogin() without a notice");
        return;
    }
    // Without a localization manager the notice still appears, with whatever text it already had.
    if (const LocalizationManager* loc = LocalizationManager::instance)
        _msgBox_Google_Login->SetText(loc->GetLocalizedValue("CLOUD_GOOGLE_LOGIN"));
    _msgBox_Google_Login->ShowHeld();
}

void GooglePlayManager::Close_GoogleLogin() {
    if (_msgBox_Google_Login) _msgBox_Google_Login->Hide();
}

Routine GooglePlayManager::CO_Close_GoogleLogin() {
    co_await WaitSeconds(kNoticeTimeoutSeconds);
    Close_GoogleLogin();
}

// The timer hides just the notice and does not cancel the sign-in, so `act` still runs if the
// player succeeds after the 10 s. Without closeNoticeLater this call starts no timer, and the
// notice waits for the answer.
void GooglePlayManager::WithSignedInPlayer(std::function<void()> act, bool closeNoticeLater) {
    if (isAuthenticated()) {
        act();
        return;
    }
    Show_GoogleLogin();
    if (closeNoticeLater) {
        StopCoroutine(_closeLater);  // a sign-in already waiting gets the full time from now
        _closeLater = StartCoroutine(CO_Close_GoogleLogin());
    }
    Ref<GooglePlayManager> self(this);
    Services().Authenticate([self, act = std::move(act)](bool success) {
        if (self) {
            // A timer left running could hide a later notice too early: answered at 4 s and shown
            // again at 8 s, that notice would vanish at 10 s.
            self->StopCoroutine(self->_closeLater);
            self->Close_GoogleLogin();
        }
        if (!success) {
            Log::Warning("[GooglePlayManager] the sign-in was refused; nothing more is done");
            return;
        }
        act();
    });
}

void GooglePlayManager::UnlockAchievement(int score) {
    // A score of 99 reports nothing, while 100 or more reports the achievement as fully complete.
    // Nothing here remembers an earlier report, so a repeated call reports again.
    if (score < kAchievementScore) return;
    Services().ReportProgress(_achievementId, kCompletePercent);
}

void GooglePlayManager::ShowAchievementUI() {
    Log::Info("[GooglePlayManager] ShowAchievementUI()");
    WithSignedInPlayer([] { Services().ShowAchievementsUI(); }, false);
}

void GooglePlayManager::ShowLeaderboardUI() {
    Log::Info("[GooglePlayManager] ShowLeaderboardUI()");
    WithSignedInPlayer([] { Services().ShowLeaderboardUI(); }, true);
}

void GooglePlayManager::ReportScore(const std::string& Leaderboard_ID, int score) {
    Services().ReportScore(Leaderboard_ID, score);
}

void GooglePlayManager::Send_Score() {
    Log::Info("<color=blue>Send_Score()</color>");
    // The scores as they stand now, even when they are posted after a sign-in.
    const int items = ItemScore();
    const int rebirths = RebirthScore();
    WithSignedInPlayer(
        [items, rebirths, itemsId = _leaderboardId_Items, rebirthId = _leaderboardId_Rebirth] {
            Services().ReportScore(itemsId, items);
            Services().ReportScore(rebirthId, rebirths);
        },
        false);
}

int GooglePlayManager::ItemScore() const {
    const std::optional<int> score = Click::ItemScore(world());
    if (!score)
        Log::Warning("[GooglePlayManager] ItemScore() no collection through \"Click\"; the score is 0");
    // Zero is an ordinary score to the callers: Send_Score posts it like any other.
    return score.value_or(0);
}

int GooglePlayManager::RebirthScore() {
    return GameRecord::Instance().TotalRebirthCount();
}

}  // namespace nc
