// The red dots on the menu buttons and the component that lights them: it polls the upgrade,
// map and mission entries, the settings window's rebirth button and the guardian entries.
#include <string_view>
#include <vector>

#include "flow/ConfigWindow.h"
#include "flow/UIManager.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/World.h"
#include "progression/DotCheck.h"
#include "progression/GuardianButton.h"
#include "progression/RebirthButton.h"
#include "progression/UpgradeChest.h"
#include "scenes/GuardianWindow.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"

namespace nc {

namespace {

constexpr float kDotSize = 0.26f;

// A dot over the top right of a button, hidden until the first scan.
GameObject* Dot(World& world, std::string_view buttonName) {
    // The button is found by name, so it has to exist before this runs; without it the result is
    // null and that button gets no dot.
    GameObject* button = world.Find(buttonName);
    if (!button) {
        Log::Warning("[NotificationDots] no button \"" + std::string(buttonName) + "\" for a dot");
        return nullptr;
    }
    Vector2 size{0.66f, 0.66f};
    if (auto* rect = button->GetComponent<UIRect>()) size = rect->size;
    // The offset is 0.4 of the size from the centre: with the fallback size of 0.66 the dot sits
    // 0.264 right and up, just inside the corner at 0.33.
    const Vector3 at = button->transform().position() + Vector3{size.x * 0.4f, size.y * 0.4f, 0};
    GameObject* dot = kit::Picture(world, button, "Dot", at, {kDotSize, kDotSize}, "ui/red_dot");
    dot->GetComponent<UIRect>()->raycastTarget = false;
    dot->SetActive(false);
    return dot;
}

}  // namespace

// Gathers what DotCheck polls, then hangs a dot on each of the five menu buttons. A null ui or
// window leaves its part of the component unfilled instead of stopping the build.
DotCheck* BuildNotificationDots(World& world, UIManager* ui, const std::vector<SkillButton*>& skills,
                                GameObject* mapFolder, const std::vector<MissionButton*>& missions) {
    auto* dots = world.CreateObject("DotCheck")->AddComponent<DotCheck>();
    if (ui && ui->_upgradeWindow)
        ui->_upgradeWindow->GetComponentsInChildren<UpgradeChest>(dots->_buttons_Levelup, true);
    dots->_buttons_Skill = skills;
    dots->_map_Folder = mapFolder;
    dots->_buttons_Mission = missions;
    dots->_guardian_Folder = GuardianFolder(ui ? ui->_guardianWindow : nullptr);
    // DotCheck reaches the guardian entries through these two functions, as plain game objects.
    // For an entry without a GuardianButton the first does nothing and the second returns false.
    dots->_guardian_LoadData = [](GameObject& entry) {
        if (auto* guardian = entry.GetComponent<GuardianButton>()) guardian->LoadData();
    };
    dots->_guardian_IsActiveButton_Lock = [](GameObject& entry) {
        auto* guardian = entry.GetComponent<GuardianButton>();
        return guardian && guardian->IsActiveButton_Lock();
    };
    // Each link on the way to the rebirth button may be absent; a break at any of them leads to
    // the warning below.
    if (ui && ui->_configWindow)
        if (auto* config = ui->_configWindow->GetComponent<ConfigWindow>(); config && config->_button_Rebirth)
            dots->_button_Rebirth = config->_button_Rebirth->GetComponent<RebirthButton>();
    if (!dots->_button_Rebirth)
        Log::Warning("[NotificationDots] no rebirth button: the settings dot stays off");
    dots->_dot_LevelUp = Dot(world, "Button_Upgrade");
    dots->_dot_Map = Dot(world, "Button_Map");
    dots->_dot_Mission = Dot(world, "Button_Mission");
    dots->_dot_Config = Dot(world, "Button_Config");
    dots->_dot_Guardian = Dot(world, "Button_Guardian");
    return dots;
}

}  // namespace nc
