// One pool of copies of a template: idle copies wait inactive under the pool's container and
// are handed out last-in first-out. Built and used only by ObjectPoolHub.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace nc {

class GameObject;
class PoolObject;

class Pool {
public:
    Pool(std::string_view poolName, GameObject* poolObjectTemplate, int initialCount, bool fixedSize,
         bool isUiObject, GameObject* parentObject);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The idle copy returned last, or a new one when the pool may grow; null (logged) when a
    // fixed pool is empty. The copy comes back active at the position and rotation.
    GameObject* NextAvailableObject(Vector3 position, Quaternion rotation);
    void ReturnObjectToPool(PoolObject* poolObject);

    std::vector<PoolObject*> availableObjStack;  // back() is the top
    bool fixedSize;
    bool isUiObject;
    GameObject* poolObjectTemplate;
    int poolSize;  // every copy made so far, grown ones included
    std::string poolName;
    GameObject* parentObject;

private:
    PoolObject* NewObjectInstance();
    void AddObjectToPool(PoolObject* poolObject);
    // Keeps room for every copy, so pushing a returned copy never allocates.
    void ReserveStack();
};

}  // namespace nc
