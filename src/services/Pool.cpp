/*
 * Makes copies of a template up front and moves each between two states: idle (inactive, on the
 * stack, isPooled true) and lent (active, off the stack, isPooled false). NextAvailableObject pops
 * the stack or grows the pool; ReturnObjectToPool checks the copy and pushes it back through
 * AddObjectToPool, which the constructor also uses to fill the stack.
 */
#include "services/Pool.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/PoolObject.h"

namespace nc {

Pool::Pool(std::string_view poolName_, GameObject* poolObjectTemplate_, int initialCount, bool fixedSize_,
           bool isUiObject_, GameObject* parentObject_)
    : fixedSize(fixedSize_),
      isUiObject(isUiObject_),
      poolObjectTemplate(poolObjectTemplate_),
      poolSize(initialCount),
      poolName(poolName_),
      parentObject(parentObject_) {
    ReserveStack();
    for (int i = 0; i < initialCount; ++i) {
        PoolObject* copy = NewObjectInstance();
        if (!copy) break;  // no template: logged once, nothing to copy
        AddObjectToPool(copy);
    }
}

void Pool::ReserveStack() {
    // A negative count cast to size_t would become a huge request and make reserve throw, so only
    // positive sizes get through.
    if (poolSize > 0) availableObjStack.reserve(static_cast<size_t>(poolSize));
}

PoolObject* Pool::NewObjectInstance() {
    if (!poolObjectTemplate) {
        // A pool list entry whose template could not be resolved: the pool stays empty.
        Log::Error("[Pool] NewObjectInstance() pool '" + poolName + "' has no template");
        return nullptr;
    }
    World& world = poolObjectTemplate->world();
    GameObject* copy = isUiObject ? world.Instantiate(*poolObjectTemplate, parentObject)
                                  : world.Instantiate(*poolObjectTemplate);
    // The template may already carry a marker, which its copies then bring along; a second one is
    // not added.
    auto* poolObject = copy->GetComponent<PoolObject>();
    if (!poolObject) poolObject = copy->AddComponent<PoolObject>();
    poolObject->poolName = poolName;
    return poolObject;
}

void Pool::AddObjectToPool(PoolObject* poolObject) {
    GameObject& object = poolObject->gameObject();
    object.SetActive(false);
    availableObjStack.push_back(poolObject);
    poolObject->isPooled = true;
    if (parentObject)
        object.transform().SetParent(&parentObject->transform(), true);
    else
        Log::Warning("No parent object!" + poolName);
}

GameObject* Pool::NextAvailableObject(Vector3 position, Quaternion rotation) {
    PoolObject* poolObject = nullptr;
    if (!availableObjStack.empty()) {
        poolObject = availableObjStack.back();
        availableObjStack.pop_back();
    } else if (fixedSize) {
        Log::Warning("No object available & cannot grow pool: " + poolName);
    } else {
        ++poolSize;
        Log::Info("<color=red>Growing pool " + poolName + ". New size: " + std::to_string(poolSize) +
                  "</color>");
        ReserveStack();
        // Handed out directly: it joins the stack and the container on its first return.
        poolObject = NewObjectInstance();
    }
    if (!poolObject) return nullptr;

    poolObject->isPooled = false;
    GameObject& object = poolObject->gameObject();
    // The serial moves once here and once on return, which handOut() halves. Counted from 0: first
    // loan 1, giving (1+1)/2 = 1; returned 2, still 1; second loan 3, giving 2.
    object.BumpPoolSerial();  // a new loan: references to the last one read empty
    object.SetActive(true);
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    return &object;
}

void Pool::ReturnObjectToPool(PoolObject* poolObject) {
    if (poolObject->poolName != poolName) {
        Log::Error("Trying to add object to incorrect pool " + poolObject->poolName + " " + poolName);
        return;
    }
    // Without this check the same copy would sit on the stack twice and be lent to two borrowers
    // at once.
    if (poolObject->isPooled) {
        Log::Warning(poolObject->gameObject().name() +
                     " is already in pool. Why are you trying to return it again? Check usage.");
        return;
    }
    poolObject->gameObject().BumpPoolSerial();  // the loan is over
    AddObjectToPool(poolObject);
}

}  // namespace nc
