// The guardians' manager on "GuardianManager": makes a guardian from its type's template when
// one is unlocked or given time, finds the one of an id on the field, saves them all with the
// game record and, when the scene starts, puts back those that still had time.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace nc {

class Guardian;
class GameObject;

class GuardianManager : public ComponentOf<GuardianManager> {
public:
    static constexpr int kGuardianCount = 8;
    static constexpr int kTypeCount = 5;
    static constexpr int kStartSeconds = 900;
    // A fresh guardian stands on the lane's top edge, somewhere across the field.
    static constexpr float kFreshX = 2.6f;
    static constexpr float kFreshY = -0.9f;

    // Scene values: the guardian templates by type (0 to 4). They live as long as the scene.
    std::vector<GameObject*> _templates_Guardians;
    // 1: guardians can be dragged; 0: fixed (a press on one is a tap). Kept by the UI manager.
    int _Is_GuardianMove = 1;

    // A new copy of the type's template with the id, at its saved place or a fresh one, with
    // 900 s; null (logged) for a type without a template.
    GameObject* Create_Guardian(int Id, int Type);
    // The first active guardian with the id that is not leaving, or null.
    Guardian* Get_Guardian(int Id);
    void Save();
    // The developer reset: every guardian on the field keeps 10 s and the unlocks go.
    void Cheat_ResetGuardian();
    // The fixed type of each guardian id; -1 for an unknown id.
    static int TypeOfId(int id);

    // Puts back the guardians that still had time, once, when the scene starts.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Load();
    bool _loaded = false;
    std::vector<GameObject*> _found;  // reused by the searches
};

}  // namespace nc
