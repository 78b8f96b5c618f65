/*
 * Puts guardians on the field and keeps them saved. When the scene starts, each id with saved time
 * left is mapped to its type, copied from that type's template and told to load its own values. No
 * list of guardians is held here: lookups and saves search the world by tag into one shared
 * buffer, so a result must not be kept across another search. While the component is enabled, its
 * save runs as a step of the game record.
 */
#include "field/GuardianManager.h"

#include <string>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "field/Guardian.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace nc {

namespace {

constexpr const char* kGuardianTag = "Guardian";
constexpr int kCheatSeconds = 10;
// Ids 0 to 2 are the first kind, 3 and 4 the second, then one each of the heavier kinds.
constexpr int kTypeById[GuardianManager::kGuardianCount] = {0, 0, 0, 1, 1, 2, 3, 4};

std::string Key(std::string_view family, int id) {
    return std::string(family) + std::to_string(id);
}

}  // namespace

// Id 4 gives 1 and id 7 gives 4; id 8 gives -1, which Create_Guardian refuses before it indexes
// the templates.
int GuardianManager::TypeOfId(int id) {
    return id >= 0 && id < kGuardianCount ? kTypeById[id] : -1;
}

void GuardianManager::Start() {
    Load();
}

void GuardianManager::OnEnable() {
    GameRecord::Instance().RegisterSaveStep("GuardianManager", GameRecord::SaveRank::GuardianManager, *this,
                                            [this] { Save(); });
}

void GuardianManager::OnDisable() {
    // The save step captures this object, so it must not stay registered after the object is gone.
    GameRecord::Instance().UnregisterSaveStep("GuardianManager", *this);
}

void GuardianManager::Load() {
    // A second run would put another copy of each saved guardian on the field.
    if (_loaded) return;
    _loaded = true;
    Log::Info("<color=blue>[GuardianManager] Load()</color>");
    for (int id = 0; id < kGuardianCount; ++id) {
        // A missing key reads as 0, so an id that was never given time is passed over too.
        if (Prefs::GetInt(Key(PrefKeys::Guardian_ShowTime, id), 0) <= 0) continue;
        if (GameObject* o = Create_Guardian(id, TypeOfId(id)))
            if (auto* guardian = o->GetComponent<Guardian>()) guardian->Load();
    }
}

GameObject* GuardianManager::Create_Guardian(int Id, int Type) {
    if (Type < 0 || static_cast<size_t>(Type) >= _templates_Guardians.size() || !_templates_Guardians[Type]) {
        Log::Error("[GuardianManager] Create_Guardian() no template for type " + std::to_string(Type));
        return nullptr;
    }
    Vector3 at{Random::Range(-kFreshX, kFreshX), kFreshY, 0};
    // The x key alone decides whether there is a saved place; a missing y then takes its default.
    // A saved place replaces the random one drawn above.
    if (const std::string x = Key(PrefKeys::Guardian_PosX, Id); Prefs::HasKey(x))
        at = {Prefs::GetFloat(x),
              Prefs::GetFloat(Key(PrefKeys::Guardian_PosY, Id), PrefDefaults::Guardian_PosY), 0};
    GameObject* o = world().Instantiate(*_templates_Guardians[Type], at, Quaternion::Identity());
    if (auto* guardian = o->GetComponent<Guardian>()) {
        guardian->_Type = Type;
        guardian->_Id = Id;
        guardian->_showTime = kStartSeconds;
    }
    return o;
}

Guardian* GuardianManager::Get_Guardian(int Id) {
    world().FindGameObjectsWithTag(kGuardianTag, _found);
    for (GameObject* o : _found)
        if (auto* guardian = o->GetComponent<Guardian>();
            guardian && guardian->_Id == Id && !guardian->IsLeaving())
            return guardian;
    return nullptr;
}

void GuardianManager::Save() {
    Log::Info("<Color=purple>[GuardianManager] Save()</Color>");
    world().FindGameObjectsWithTag(kGuardianTag, _found);
    // A leaving guardian saved itself as it left; a new one of its id must not be overwritten.
    for (GameObject* o : _found)
        if (auto* guardian = o->GetComponent<Guardian>(); guardian && !guardian->IsLeaving())
            guardian->Save();
}

void GuardianManager::Cheat_ResetGuardian() {
    world().FindGameObjectsWithTag(kGuardianTag, _found);
    for (GameObject* o : _found)
        if (auto* guardian = o->GetComponent<Guardian>()) guardian->_showTime = kCheatSeconds;
    for (size_t i = 0; i < _found.size(); ++i)
        GameRecord::Instance().SetArrayInt(PrefKeys::Guardian_Unlock, static_cast<int>(i), 0);
}

}  // namespace nc
