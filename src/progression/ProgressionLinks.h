// What the upgrade lists ask of the game-flow screens above them: the game manager on
// "Game Manager" selects the map background, and the main screen's controller on "UI Manager"
// checks the gold skill before an idle-gold purchase and opens the shop. The rebirth box asks the
// game manager to run the rebirth and the UI manager to close the box. A guardian entry asks the
// UI manager for a rewarded video.
#pragma once

#include "economy/MainScreenLinks.h"
#include "platform/Component.h"

namespace nc {

class MapSelection : public AbstractComponentOf<MapSelection> {
public:
    virtual void ChangeMap(int mapID) = 0;
    virtual void ChangeBGM() = 0;
    virtual int SelectedMapID() const = 0;
};

class ShopScreen : public AbstractComponentOf<ShopScreen, WalletScreen> {
public:
    // False, with the alert, while the gold skill is locked.
    virtual bool CheckMsgBox_Unlock_AutoCoin() = 0;
    virtual void OnButton_Shop() = 0;
};

// The game manager's rebirth run.
class RebirthRun : public AbstractComponentOf<RebirthRun, MapSelection> {
public:
    virtual void SetRebirthReward(int rewardGem, int rewardKey) = 0;
    virtual void StartRebirth() = 0;
};

// The UI manager's closing of the rebirth box.
class RebirthBoxScreen : public AbstractComponentOf<RebirthBoxScreen, ShopScreen> {
public:
    virtual void OnButton_RebirthBox_Close() = 0;
};

class GuardianButton;

// The UI manager's rewarded video for a guardian entry: the entry leaves itself as the one that
// waits for the video's time and asks for the video of reward type 1.
class GuardianAdScreen : public AbstractComponentOf<GuardianAdScreen, RebirthBoxScreen> {
public:
    virtual void Set_Guardian_Ad_Button(GuardianButton* button) = 0;
    virtual void Show_VideoAd(int Type) = 0;
};

}  // namespace nc
