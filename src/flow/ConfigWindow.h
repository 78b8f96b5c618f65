// The settings window: the version, the player's lifetime statistics with the play time ticking
// every second, the settings toggles (the UI manager's), and the buttons for the leaderboards,
// the achievement, rating the game, the statistics box, the rebirth box, the community page and
// the language window. The UI manager opens and closes it; it refreshes itself each time it is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class GameObject;
class TextLabel;
class UIManager;

class ConfigWindow : public ComponentOf<ConfigWindow> {
public:
    // Scene values.
    TextLabel* _text_Version = nullptr;
    TextLabel* _text_GameCount = nullptr;
    TextLabel* _text_TapCount = nullptr;
    TextLabel* _text_RebirthCount = nullptr;
    TextLabel* _text_PlayTime = nullptr;
    GameObject* _button_Rebirth = nullptr;  // carries the rebirth button's component
    GameObject* _button_NaverCafe = nullptr;
    GameObject* _button_Language = nullptr;
    GameObject* _button_Rate = nullptr;  // hidden while no store page is configured

    // The grid of buttons: every button in its order, and the slots (positions in the parent)
    // in theirs. Each time the window shows, the shown buttons take the first slots in order, so
    // a hidden button leaves no hole.
    std::vector<GameObject*> _gridButtons;
    std::vector<Vector3> _gridSlots;

    // Configuration: the store and community pages (empty: the button only logs), and the two
    // leaderboards.
    std::string _storePageUrl;
    std::string _communityPageUrl;
    std::string _leaderboardId_Items;
    std::string _leaderboardId_Rebirth;

    // Where other parts of the game join in; each is called only when set.
    // The rebirth button's own refresh (its Update_UI). Unset: the button is left as it is.
    std::function<void()> _updateRebirthButton;
    // The game services: report a score to a leaderboard, then open the leaderboard screen.
    // Unset: the scores are only logged.
    std::function<void(const std::string& leaderboardId, long score)> _reportScore;
    std::function<void()> _showLeaderboardUI;
    // The game services' achievement: offered the items score with the rankings, and its screen.
    std::function<void(int itemScore)> _unlockAchievement;
    std::function<void()> _showAchievementUI;

    void OnButton_Rank();
    void OnButton_Achievement();
    void OnButton_Rate();
    void OnButton_NaverCafe();
    void OnButton_Stat();
    void OnButton_Rebirth();
    void OnButton_Language();
    void Update_PlayTime();
    // Refreshes the labels, the settings toggles, the rebirth button and the play-time counter;
    // the game manager calls it once it has loaded everything.
    void Update_UI();

    // Each time the window is shown.
    void OnEnable() override;

    // The languages the language window offers; the others always follow the device.
    static bool HasLanguageChoice(const std::string& systemLanguage);

private:
    // The collection's gold-per-tap plus gold-per-second percent: the items leaderboard's score.
    int ItemScore() const;
    // The version and the three counters.
    void UpdateLabels();
    void PlaceGridButtons();
    Routine Corutine_PlayTime();
    UIManager* FindUIManager() const;
    void OpenPage(const std::string& url, const char* what);
};

}  // namespace nc
