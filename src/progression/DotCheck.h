// The notification dots of the main screen's menu buttons. Twice a second, whether the windows
// are open or not, it asks every entry of the upgrade, map, mission and guardian windows and
// the rebirth button whether its next step can be done now, and shows each button's dot while
// at least one entry of its group says yes. At its start it also has every entry read its
// level from the store, so the levels are right before a window was ever opened.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace nc {

class BackImageButton;
class MissionButton;
class RebirthButton;
class SkillButton;
class UpgradeChest;

class DotCheck : public ComponentOf<DotCheck> {
public:
    static constexpr float kPollSeconds = 0.5f;

    // Scene values (the entries and folders; `_buttons_Map` and `_buttons_Guardian` are made
    // from the folders' children at start).
    std::vector<UpgradeChest*> _buttons_Levelup;
    std::vector<SkillButton*> _buttons_Skill;
    GameObject* _map_Folder = nullptr;
    std::vector<BackImageButton*> _buttons_Map;
    std::vector<MissionButton*> _buttons_Mission;
    // May be null or empty: the guardian group then never lights its dot.
    GameObject* _guardian_Folder = nullptr;
    // The guardian entries, one per child of `_guardian_Folder`, in child order.
    std::vector<GameObject*> _buttons_Guardian;
    // The guardian entry's LoadData() and IsActiveButton_Lock() on one child of the folder.
    // Unset: the child loads nothing and is never active.
    std::function<void(GameObject& entry)> _guardian_LoadData;
    std::function<bool(GameObject& entry)> _guardian_IsActiveButton_Lock;
    // The settings window's rebirth button (all nine chests at the rebirth level). Null: the
    // settings dot stays hidden.
    RebirthButton* _button_Rebirth = nullptr;
    GameObject* _dot_LevelUp = nullptr;
    GameObject* _dot_Map = nullptr;
    GameObject* _dot_Mission = nullptr;
    GameObject* _dot_Config = nullptr;
    GameObject* _dot_Guardian = nullptr;

    void Start() override;
    void Update_ButtonDot();

private:
    bool AnyGuardianActive() const;
};

}  // namespace nc
