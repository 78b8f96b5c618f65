// Idle income: pays the gold per second of the skills, raised by the collection and the owned
// map backgrounds, once a second, with its floating text and the ten-fold boost's particle.
#pragma once

#include <vector>

#include "field/FieldLinks.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/PooledRef.h"

namespace nc {

class Click;
class CoolTimeState;
class CollectionCounts;
class IncomeSkill;
class IncomeMap;

class AutoGold : public ComponentOf<AutoGold, FieldIncome> {
public:
    // Scene values.
    Click* _click = nullptr;
    CoolTimeState* _coolTimeButton_Auto10 = nullptr;
    std::vector<IncomeSkill*> _skillItems;
    CollectionCounts* _collectionWindow = nullptr;
    GameObject* _map_Folder = nullptr;

    // Set by code.
    std::vector<IncomeMap*> mapItems;
    bool _isParticle = false;
    PooledRef<GameObject> _autoParticle;  // borrowed: empty once it went back to its pool

    BigInteger GetGoldPerSec_Basic() const override;
    BigInteger GetGoldPerSec_SkillEffect() const;
    void LoadData();
    void StopAutoTick();
    void StartAutoTick();
    void RebirthReset();
    void Update_UI();

    void Start() override;

private:
    Routine AutoTick();
    void StopParticle();
    void ShowGoldText(const BigInteger& gold);
    void ShowBoostParticle();
    RoutineHandle _tick;
};

}  // namespace nc
