/*
 * Creates the game-services manager of the main scene, gives it its ids and its sign-in notice,
 * and connects the settings window to it through four callbacks. Only a missing canvas stops the
 * build; missing ids, notice or settings window are logged and the rest goes on.
 */
#include "scenes/GameServices.h"

#include <algorithm>
#include <climits>
#include <string>

#include "flow/ConfigWindow.h"
#include "flow/MessageBox.h"
#include "flow/UIManager.h"
#include "online/GooglePlayManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "scenes/DataReader.h"
#include "scenes/SettingsWindows.h"

namespace nc {

namespace {

void JoinSettingsWindow(UIManager* ui, GooglePlayManager* manager) {
    ConfigWindow* config =
        ui && ui->_configWindow ? ui->_configWindow->GetComponent<ConfigWindow>() : nullptr;
    if (!config) {
        Log::Warning("[GameServices] no settings window; its rankings and achievement buttons only log");
        return;
    }
    // The callbacks hold this Ref instead of the bare pointer and test it on each press, so a
    // press without a manager does nothing.
    Ref<GooglePlayManager> gpm(manager);
    config->_reportScore = [gpm](const std::string& id, long score) {
        // Where long has 64 bits, a plain cast could wrap a large score to a negative one.
        // Clamped, 3000000000 is reported as 2147483647.
        if (gpm) gpm->ReportScore(id, static_cast<int>(std::clamp<long>(score, INT_MIN, INT_MAX)));
    };
    config->_unlockAchievement = [gpm](int itemScore) {
        if (gpm) gpm->UnlockAchievement(itemScore);
    };
    config->_showLeaderboardUI = [gpm] {
        if (gpm) gpm->ShowLeaderboardUI();
    };
    config->_showAchievementUI = [gpm] {
        if (gpm) gpm->ShowAchievementUI();
    };
}

}  // namespace

void BuildGameServices(World& world, GameObject* canvas, UIManager* ui) {
    if (!canvas) {
        Log::Error("[GameServices] BuildGameServices() without a canvas");
        return;
    }
    if (world.Find(GooglePlayManager::kObjectName)) return;  // built already
    DataReader settings(kSettingsDataFile);
    const SettingsValues ids = ReadSettingsData(settings);
    if (!settings.ok()) Log::Error("[GameServices] " + settings.error() + "; the game services have no ids");

    auto* manager = world.CreateObject(GooglePlayManager::kObjectName)->AddComponent<GooglePlayManager>();
    // An id absent from the settings becomes an empty string, so the manager is made either way.
    manager->_leaderboardId_Items = ids.leaderboardItemsId.value_or("");
    manager->_leaderboardId_Rebirth = ids.leaderboardRebirthId.value_or("");
    manager->_achievementId = ids.achievementId.value_or("");
    if (Transform* notice = canvas->transform().Find("MsgBox_GoogleLogin"))
        manager->_msgBox_Google_Login = notice->gameObject().GetComponent<MessageBox>();
    else
        Log::Warning("[GameServices] no MsgBox_GoogleLogin; a sign-in runs without its notice");
    JoinSettingsWindow(ui, manager);
}

}  // namespace nc
