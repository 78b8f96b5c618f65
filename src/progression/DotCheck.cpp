/*
 * Reduces each group of entries to one yes or no and switches that group's dot to match. Start
 * first collects the map and guardian entries from their folders and has the entries load, so that
 * the checks see stored levels. It then runs Update_ButtonDot once by hand and leaves the rest to
 * a repeating call.
 */
#include "progression/DotCheck.h"

#include "platform/GameObject.h"
#include "progression/BackImageButton.h"
#include "progression/MissionButton.h"
#include "progression/RebirthButton.h"
#include "progression/SkillButton.h"
#include "progression/UpgradeChest.h"

namespace nc {

namespace {

constexpr const char* kPollName = "Update_ButtonDot";

// Scans in array order and stops at the first entry whose next step is possible.
template <class Entry>
bool AnyActive(const std::vector<Entry*>& entries) {
    // Null entries are skipped, and an empty list gives false, which hides the dot.
    for (Entry* entry : entries)
        if (entry && entry->IsActiveButton()) return true;
    return false;
}

void Show(GameObject* dot, bool shown) {
    if (dot && dot->activeSelf() != shown) dot->SetActive(shown);
}

template <class Entry>
void FromChildren(GameObject* folder, std::vector<Entry*>& out) {
    // Cleared before the folder test, so a missing folder leaves an empty list and not the scene's
    // old one.
    out.clear();
    if (!folder) return;
    for (const auto& child : folder->children())
        if (auto* entry = child->GetComponent<Entry>()) out.push_back(entry);
}

}  // namespace

void DotCheck::Start() {
    for (UpgradeChest* chest : _buttons_Levelup)
        if (chest) chest->LoadData();
    for (SkillButton* skill : _buttons_Skill)
        if (skill) skill->LoadData();
    FromChildren(_map_Folder, _buttons_Map);
    // Needs no null test, because FromChildren stores only components it found.
    for (BackImageButton* map : _buttons_Map) map->LoadData();
    for (MissionButton* mission : _buttons_Mission)
        if (mission) mission->LoadData();
    _buttons_Guardian.clear();
    if (_guardian_Folder)
        for (const auto& child : _guardian_Folder->children()) _buttons_Guardian.push_back(child.get());
    if (_guardian_LoadData)
        for (GameObject* guardian : _buttons_Guardian) _guardian_LoadData(*guardian);

    // The repeating call waits one interval before its first run, so this one sets the dots at
    // once.
    Update_ButtonDot();
    InvokeRepeating(kPollName, kPollSeconds, kPollSeconds, [this] { Update_ButtonDot(); });
}

bool DotCheck::AnyGuardianActive() const {
    // Without the check function no guardian can be asked, and calling an empty std::function
    // would throw.
    if (!_guardian_IsActiveButton_Lock) return false;
    for (GameObject* guardian : _buttons_Guardian)
        if (_guardian_IsActiveButton_Lock(*guardian)) return true;
    return false;
}

void DotCheck::Update_ButtonDot() {
    // The chest scan and the skill scan are separate: both run for the upgrade dot.
    const bool chestActive = AnyActive(_buttons_Levelup);
    const bool skillActive = AnyActive(_buttons_Skill);
    Show(_dot_LevelUp, chestActive || skillActive);
    Show(_dot_Map, AnyActive(_buttons_Map));
    Show(_dot_Mission, AnyActive(_buttons_Mission));
    Show(_dot_Config, _button_Rebirth && _button_Rebirth->IsActiveButton());
    Show(_dot_Guardian, AnyGuardianActive());
}

}  // namespace nc
