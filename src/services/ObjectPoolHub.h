// The scene's one pool hub: builds a pool per entry of its pool list when it wakes and lends out
// pooled copies by pool name. Everything short-lived on the field is borrowed from here and
// handed back, so nothing is created or destroyed while the player taps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "services/Pool.h"
#include "services/PoolInfo.h"
#include "services/PoolObject.h"

namespace nc {

class ObjectPoolHub : public ComponentOf<ObjectPoolHub> {
public:
    static ObjectPoolHub* instance;
    static constexpr size_t kDelayedReturnsReserve = 256;

    std::vector<PoolInfo> poolInfo;
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> poolDictionary;

    ObjectPoolHub() = default;
    // A copy carries the pool list only; its pools are built when it wakes.
    ObjectPoolHub(const ObjectPoolHub& other) : ComponentOf<ObjectPoolHub>(other), poolInfo(other.poolInfo) {}

    void Awake() override;
    void OnDestroy() override;

    // The activated copy at the position and rotation; null (logged) for an unknown name or an
    // empty fixed pool.
    GameObject* GetObjectFromPool(std::string_view poolName, Vector3 position, Quaternion rotation);
    void ReturnObjectToPool(GameObject* object);
    // Returns the object after delaySeconds of game time, unless it has been handed out again
    // in the meantime (that later borrower decides when it comes back).
    void ReturnObjectToPool_Delayed(GameObject* object, float delaySeconds);
    // Takes back every handed-out copy that sits directly under a pool's container, and drops
    // the delayed returns of those copies.
    void ReturnObjectToPoolAll();
    // Delayed returns still waiting.
    size_t PendingDelayedReturns() const;
    // Entries the list holds, waiting or finished: at most the reserve or about twice the waiting
    // ones, however many returns a long game makes.
    size_t DelayedReturnsHeld() const { return _delayedReturns.size(); }

private:
    void CheckForDuplicatePoolNames();
    void CreatePools();
    // The pool of that name, through _poolIndex: a hash and a name compare, where the dictionary
    // walks a tree of compares of names that share long beginnings. Every borrow and return
    // looks its pool up.
    Pool* FindPool(std::string_view poolName) const;
    void ReturnPooled(PoolObject& poolObject);
    Routine DelayedDestroy(ObjectHandle object, PoolObject* poolObject, uint32_t handOut, float delaySeconds);
    void PruneDelayedReturns();

    // poolDictionary hashed by its names (views of the dictionary's own keys).
    std::unordered_map<std::string_view, Pool*> _poolIndex;

    // The waiting delayed returns, so that a return of everything can end those it made moot.
    struct DelayedReturn {
        RoutineHandle routine;
        ObjectHandle object;
        uint32_t handOut = 0;
    };
    std::vector<DelayedReturn> _delayedReturns;
};

}  // namespace nc
