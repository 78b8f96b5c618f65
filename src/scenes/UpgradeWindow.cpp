#include "platform/World.h"
#include "progression/SkillButton.h"
#include "scenes/ProgressionScreens.h"

namespace nc {

std::vector<SkillButton*> BuildUpgradeWindow(World& world, GameObject* window, const ProgressionRefs&) {
    GameObject* skills = world.CreateObject("SkillItems", window);
    std::vector<SkillButton*> skillItems;
    for (int i = 0; i < 8; ++i) {
        auto* s = world.CreateObject("Skill_" + std::to_string(i), skills)->AddComponent<SkillButton>();
        s->_skillId = i;
        skillItems.push_back(s);
    }
    return skillItems;
}

bool CheckUpgradeData(std::string&) { return true; }

}  // namespace nc
