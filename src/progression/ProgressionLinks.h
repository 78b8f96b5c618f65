// What the upgrade lists ask of the game-flow screens above them: the game manager on
// "Game Manager" selects the map background, and the main screen's controller on "UI Manager"
// checks the gold skill before an idle-gold purchase and opens the shop.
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

}  // namespace nc
