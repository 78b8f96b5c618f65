#include "services/ObjectPoolHub.h"

#include <algorithm>

#include "core/RebirthResets.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/PoolObject.h"

namespace nc {

ObjectPoolHub* ObjectPoolHub::instance = nullptr;

void ObjectPoolHub::Awake() {
    instance = this;
    CheckForDuplicatePoolNames();
    CreatePools();
    // Room for the returns a busy field has waiting, so scheduling one does not allocate.
    _delayedReturns.reserve(kDelayedReturnsReserve);
    RebirthResets::Register("ObjectPoolHub", RebirthResets::Rank::ObjectPoolHub, *this,
                            [this] { ReturnObjectToPoolAll(); });
}

void ObjectPoolHub::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ObjectPoolHub::CheckForDuplicatePoolNames() {
    // Reports only: a broken list still builds, the later of two equal names wins.
    for (size_t i = 0; i < poolInfo.size(); ++i) {
        const std::string& name = poolInfo[i].poolName;
        if (name.empty()) Log::Error("Pool " + std::to_string(i) + " does not have a name!");
        for (size_t j = i + 1; j < poolInfo.size(); ++j) {
            if (poolInfo[j].poolName == name)
                Log::Error("Pool " + std::to_string(i) + " & " + std::to_string(j) +
                           " have the same name. Assign different names.");
        }
    }
}

void ObjectPoolHub::CreatePools() {
    for (const PoolInfo& info : poolInfo) {
        poolDictionary[info.poolName] =
            std::make_unique<Pool>(info.poolName, info.templateObject, info.poolSize, info.fixedSize,
                                   info.isUiObject, info.parentObject);
    }
    _poolIndex.clear();
    for (auto& [name, pool] : poolDictionary) _poolIndex.emplace(name, pool.get());
}

Pool* ObjectPoolHub::FindPool(std::string_view poolName) const {
    const auto it = _poolIndex.find(poolName);
    return it == _poolIndex.end() ? nullptr : it->second;
}

GameObject* ObjectPoolHub::GetObjectFromPool(std::string_view poolName, Vector3 position,
                                             Quaternion rotation) {
    Pool* pool = FindPool(poolName);
    if (!pool) {
        Log::Error("Invalid pool name specified: " + std::string(poolName));
        return nullptr;
    }
    GameObject* object = pool->NextAvailableObject(position, rotation);
    if (!object)
        Log::Warning("No object available in pool. Consider setting fixedSize to false.: " +
                     std::string(poolName));
    return object;
}

void ObjectPoolHub::ReturnObjectToPool(GameObject* object) {
    PoolObject* poolObject = object ? object->GetComponent<PoolObject>() : nullptr;
    if (!poolObject) {
        Log::Warning("Specified object is not a pooled instance: " +
                     (object ? object->name() : std::string("null")));
        return;
    }
    ReturnPooled(*poolObject);
}

void ObjectPoolHub::ReturnPooled(PoolObject& poolObject) {
    Pool* pool = FindPool(poolObject.poolName);
    if (!pool) {
        Log::Warning("No pool available with name: " + poolObject.poolName);
        return;
    }
    pool->ReturnObjectToPool(&poolObject);
}

void ObjectPoolHub::ReturnObjectToPool_Delayed(GameObject* object, float delaySeconds) {
    if (!object) {
        ReturnObjectToPool(object);  // logs; there is nothing to wait for
        return;
    }
    auto* poolObject = object->GetComponent<PoolObject>();
    const uint32_t handOut = poolObject ? poolObject->handOut() : 0;
    const RoutineHandle routine =
        StartCoroutine(DelayedDestroy(object->handle(), poolObject, handOut, delaySeconds));
    if (!world().scheduler().IsRunning(routine)) return;
    // Finished returns are dropped only when the list would grow: the list stays at most twice
    // the returns still waiting, and a return costs no search.
    if (_delayedReturns.size() == _delayedReturns.capacity()) {
        PruneDelayedReturns();
        // Mostly still waiting: make room, so the next prune is as far away as this one was.
        if (_delayedReturns.size() * 2 > _delayedReturns.capacity())
            _delayedReturns.reserve(_delayedReturns.capacity() * 2);
    }
    _delayedReturns.push_back({routine, object->handle(), handOut});
}

void ObjectPoolHub::PruneDelayedReturns() {
    const Scheduler& scheduler = world().scheduler();
    _delayedReturns.erase(
        std::remove_if(_delayedReturns.begin(), _delayedReturns.end(),
                       [&](const DelayedReturn& d) { return !scheduler.IsRunning(d.routine); }),
        _delayedReturns.end());
}

size_t ObjectPoolHub::PendingDelayedReturns() const {
    const Scheduler& scheduler = world().scheduler();
    return static_cast<size_t>(
        std::count_if(_delayedReturns.begin(), _delayedReturns.end(),
                      [&](const DelayedReturn& d) { return scheduler.IsRunning(d.routine); }));
}

// The marker is looked up when the return is scheduled: components stay with their object, so it
// is valid for as long as the handle resolves.
Routine ObjectPoolHub::DelayedDestroy(ObjectHandle object, PoolObject* poolObject, uint32_t handOut,
                                      float delaySeconds) {
    co_await WaitSeconds(delaySeconds);
    GameObject* target = object.Get();
    if (!target) co_return;  // destroyed meanwhile
    if (!poolObject) {
        ReturnObjectToPool(target);  // not a pooled copy: logs
        co_return;
    }
    // Handed out again since this return was scheduled: it belongs to its new borrower now.
    if (poolObject->handOut() != handOut) co_return;
    ReturnPooled(*poolObject);
}

void ObjectPoolHub::ReturnObjectToPoolAll() {
    for (const PoolInfo& info : poolInfo) {
        GameObject* container = info.parentObject;
        if (!container) continue;
        // By index: a return keeps the child under the same container, so the list stays put.
        for (size_t i = 0; i < container->children().size(); ++i) {
            GameObject* child = container->children()[i].get();
            const auto* poolObject = child->GetComponent<PoolObject>();
            if (poolObject && !poolObject->isPooled) ReturnObjectToPool(child);
        }
    }
    // A delayed return of a copy that is back (or gone) has nothing left to do.
    for (const DelayedReturn& d : _delayedReturns) {
        GameObject* target = d.object.Get();
        const auto* poolObject = target ? target->GetComponent<PoolObject>() : nullptr;
        if (!target || (poolObject && (poolObject->isPooled || poolObject->handOut() != d.handOut)))
            StopCoroutine(d.routine);
    }
    PruneDelayedReturns();
}

}  // namespace nc
