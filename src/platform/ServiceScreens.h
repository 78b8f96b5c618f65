// Screens the game draws itself for a game-services provider that has none of its own (the
// desktop's local profile): the sign-in dialogue that asks for a display name, the leaderboard
// list and the achievement screen. The main scene installs its implementation while it lives;
// a provider asks Get() and treats "none installed" as a failed sign-in or a screen not shown.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nc {

class IServiceScreens {
public:
    virtual ~IServiceScreens() = default;
    // Asks the player for a display name; answers on a later frame with the name, or nullopt
    // when the player cancels.
    virtual void AskDisplayName(std::function<void(std::optional<std::string> name)> answer) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
};

class ServiceScreens {
public:
    static void Install(IServiceScreens* screens);  // not owned; nullptr uninstalls
    static IServiceScreens* Get();                  // null when none is installed
};

}  // namespace nc
