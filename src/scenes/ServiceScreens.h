// The screens the game draws itself for a game-services provider that has none of its own: the
// sign-in dialogue asking for a display name, the two leaderboards and the achievement. They are
// built hidden under the canvas and installed while the main scene lives; the back key closes
// them before any window under them, and never reaches the quit dialogue while one is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/IGameServices.h"
#include "platform/ServiceScreens.h"
#include "platform/World.h"

namespace nc {

class Button;
class TextLabel;
class UIManager;

// Asks for a display name: what is typed shows in the field with a blinking caret, Backspace
// takes back one character, Return is OK; OK does nothing while the name is empty. The answer
// goes to the asker once; Cancel and the back key answer "no name".
class SignInDialogue : public ComponentOf<SignInDialogue> {
public:
    static constexpr size_t kMaxNameCharacters = 16;
    static constexpr float kCaretBlinkSeconds = 0.5f;

    // Scene values.
    TextLabel* _text_Name = nullptr;
    Button* _button_OK = nullptr;

    using Answer = std::function<void(std::optional<std::string> name)>;
    // Shows the dialogue with an empty field; an earlier asker still waiting is answered "no name".
    void Ask(Answer answer);
    void OnButton_OK();
    void OnButton_Cancel();
    const std::string& typedName() const { return _name; }

    void Update(float deltaSeconds) override;
    void OnDestroy() override;

private:
    void Finish(std::optional<std::string> name);
    void Refresh();
    Answer _answer;
    std::string _name;
    std::string _shown;  // the field's text, kept so that a blink allocates nothing
    float _blinkSeconds = 0;
    bool _caretOn = true;
};

// Both leaderboards' top scores (rank, name, score), fetched each time the screen is shown.
class LeaderboardScreen : public ComponentOf<LeaderboardScreen> {
public:
    static constexpr int kRowCount = 10;

    struct Row {
        GameObject* row = nullptr;
        TextLabel* rank = nullptr;
        TextLabel* name = nullptr;
        TextLabel* score = nullptr;
    };
    struct Board {
        std::string _leaderboardId;
        TextLabel* _text_Empty = nullptr;  // "connecting" while fetching, "no scores yet" when empty
        std::vector<Row> _rows;
    };
    // Scene values: the items board, then the rebirth board.
    std::vector<Board> _boards;

    void Show();
    void OnButton_Close();

private:
    void Fill(size_t board, uint64_t request, const std::vector<LeaderboardScore>& scores);
    uint64_t _request = 0;  // an answer to an earlier showing is dropped
};

// The achievement: its name and description, and locked with its progress or unlocked with the
// date, fetched each time the screen is shown.
class AchievementScreen : public ComponentOf<AchievementScreen> {
public:
    // Scene values.
    std::string _achievementId;
    TextLabel* _text_State = nullptr;
    TextLabel* _text_Detail = nullptr;  // the progress, or the date it was unlocked
    GameObject* _lock = nullptr;

    void Show();
    void OnButton_Close();

private:
    void Fill(uint64_t request, const std::vector<AchievementState>& achievements);
    uint64_t _request = 0;
};

// The game's screens as the provider reaches them, installed while the main scene lives.
class GameServiceScreens : public ComponentOf<GameServiceScreens>, public IServiceScreens {
public:
    SignInDialogue* _signIn = nullptr;
    LeaderboardScreen* _leaderboards = nullptr;
    AchievementScreen* _achievement = nullptr;

    void AskDisplayName(std::function<void(std::optional<std::string> name)> answer) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;

    void Awake() override;
    void OnDestroy() override;
};

// The back key's ranks of the screens: before every window of the UI manager.
constexpr int kRank_ServiceSignIn = 10;
constexpr int kRank_ServiceLeaderboard = 20;
constexpr int kRank_ServiceAchievement = 30;

// A name as a label shows it literally: a "<" that would open colour mark-up becomes "‹".
void AppendLiteral(std::string& out, std::string_view text);

// Builds the screens hidden under canvas as "ServiceScreens" (with the leaderboard and
// achievement ids of data/settings.json) and registers them with the UI manager's windows for
// the back key. Building twice does nothing the second time.
void BuildServiceScreens(World& world, GameObject* canvas, UIManager* ui);

}  // namespace nc
