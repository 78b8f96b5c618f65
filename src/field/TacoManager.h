// The taco's manager on "TacoManager": every few minutes, once six of the first nine chests are
// levelled, a taco comes onto the field from its template. One taco stands at a time: the timer
// makes a new one only when none stands (a press does not send the taco away).
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace nc {

class MagicTaco;
class World;

class TacoManager : public ComponentOf<TacoManager> {
public:
    static constexpr const char* kObjectName = "TacoManager";
    // Chests above this many bring the taco; only the first nine slots count.
    static constexpr int kChestsNeeded = 5;
    static constexpr int kChestSlotsCounted = 9;
    // The timer adds up to this many whole seconds (0 to 59) to the delay.
    static constexpr int kSpawnJitterSeconds = 60;

    // Scene values: the taco's template (it lives as long as the scene) and the timer's delay.
    GameObject* _template_Taco = nullptr;
    float _spawnDelay = 180;

    static TacoManager* instance;
    // The manager of the world: the one that started, else the one on "TacoManager", else a new
    // "TacoManager" object with a new manager.
    static TacoManager* Instance(World& world);

    // The first nine chest slots whose stored level is above 0.
    static int ChestCount();

    // The taco standing on the field, or null.
    MagicTaco* Taco() const { return _taco.Get(); }
    // Makes a taco when the chests allow it and none stands; the new taco, or null.
    MagicTaco* Create_Taco();
    // Presses on tacos since the scene started (the simulator's report).
    int TacosTapped() const { return _tacosTapped; }
    void CountTap() { ++_tacosTapped; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine CR_Create_Taco();
    Ref<MagicTaco> _taco;
    int _tacosTapped = 0;
};

}  // namespace nc
