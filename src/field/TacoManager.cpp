/*
 * Keeps one taco coming to the field: a routine begun in Start waits, tries Create_Taco and waits
 * again, whether or not a taco was made. The chest levels are read from the game record at each
 * try, so levelling a chest takes effect at the next one.
 */
#include "field/TacoManager.h"

#include <string>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "field/MagicTaco.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace nc {

TacoManager* TacoManager::instance = nullptr;

TacoManager* TacoManager::Instance(World& world) {
    if (instance) return instance;
    if (GameObject* o = world.Find(kObjectName))
        if (auto* manager = o->GetComponent<TacoManager>()) return manager;
    // This manager has no template, so its Create_Taco returns null.
    Log::Warning("[TacoManager] Instance() found no manager; making one without a taco");
    return world.CreateObject(kObjectName)->AddComponent<TacoManager>();
}

int TacoManager::ChestCount() {
    GameRecord& record = GameRecord::Instance();
    int count = 0;
    for (int i = 0; i < kChestSlotsCounted; ++i)
        if (record.GetArrayInt(PrefKeys::Chest_Level, i) > 0) ++count;
    return count;
}

void TacoManager::Awake() {
    if (!instance) instance = this;
}

void TacoManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TacoManager::Start() {
    StartCoroutine(CR_Create_Taco());
}

Routine TacoManager::CR_Create_Taco() {
    for (;;) {
        // The delay is drawn anew each round: 180 plus 0 to 59 gives 180 to 239 seconds.
        co_await WaitSeconds(_spawnDelay + static_cast<float>(Random::Range(0, kSpawnJitterSeconds)));
        Create_Taco();
    }
}

MagicTaco* TacoManager::Create_Taco() {
    if (_taco || !_template_Taco || ChestCount() <= kChestsNeeded) return nullptr;
    GameObject* taco = world().Instantiate(*_template_Taco);
    Log::Info("[TacoManager] Create_Taco() = " + taco->name());
    _taco = taco->GetComponent<MagicTaco>();
    return _taco.Get();
}

}  // namespace nc
