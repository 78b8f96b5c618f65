// The settings and language windows' contents, and the screen services of the main scene: the
// message boxes, the screen fades and the overlay fade, the alert dialogue's template, the
// colour resets of the floating gold texts and the fitting of camera and canvas to the screen.
#pragma once

#include <optional>
#include <string>

#include "scenes/DataReader.h"

#include "platform/World.h"

namespace nc {

class UIManager;

// The settings window's buttons lie in a grid of three columns and four rows under the
// statistics; this is the centre of a slot in the window's content, and every button has the
// same size.
Vector3 SettingsButtonAt(int row, int column);
constexpr Vector2 kSettingsButtonSize{1.38f, 0.48f};

// Fills the frames "Window_Config/Content" and "Window_Language/Content" (built hidden by the
// main windows) and puts ConfigWindow and LanguageWindow on the two windows. A frame that is
// missing is logged and left out. Building twice does nothing the second time.
void BuildSettingsContent(World& world, UIManager* ui);

// Builds under canvas (which gets the canvas scaler): "MsgBox_Alert" and "MsgBox_GoogleLogin"
// (MessageBox), "MsgBox_CloudSave" and "MsgBox_CloudLoad" (MessageBox_Cloud), the rebirth
// screens "FadeOut", "ColorScreen" and "FadeIn", all hidden; and at the top level
// "FadeController", "ScreenResolution" (the camera fit, with the map "Background") and the
// developer overlays that data/screen.json switches on. Adds the colour resets to the two
// pooled gold texts, so it must run after the pools are listed. Building twice does nothing the
// second time.
void BuildScreenServices(World& world, GameObject* canvas);

// Reads data/screen.json as the builder does (the values are dropped); problems stay in data.
constexpr const char* kScreenDataFile = "data/screen.json";
void CheckScreenData(DataReader& data);

// data/settings.json: the addresses of the version check, the store and community pages, and
// optionally the game services' ids (the two leaderboards and the achievement). The start scene and the
// settings window read it alike.
struct SettingsValues {
    std::string versionCheckUrl, storePageUrl, communityPageUrl;  // empty: no request, page closed
    std::optional<std::string> leaderboardItemsId, leaderboardRebirthId, achievementId;
};
constexpr const char* kSettingsDataFile = "data/settings.json";
SettingsValues ReadSettingsData(DataReader& data);

}  // namespace nc
