// A reference to a pooled object (or one of its components) for the time of one loan.
//
// A pooled copy is taken back, not destroyed, so an ObjectHandle or Ref would go on reading it
// after it returned, and would then read the next borrower's copy as if it were still the
// holder's. PooledRef keeps the object's handle and its pool serial at the time it was taken:
// it reads empty once the object is destroyed or has gone back to its pool, even when it has
// been lent out again since. For an object outside any pool it behaves like Ref.
//
//     PooledRef<GameObject> popup = hub->GetObjectFromPool("BoxOpen_Gold", at, rot);
//     co_await WaitSeconds(2);
//     if (GameObject* p = popup.Get()) ...  // still ours
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace nc {

template <class T>
class PooledRef {
public:
    PooledRef() = default;
    PooledRef(T* target) {  // NOLINT: converts like a pointer
        if (!target) return;
        GameObject& object = ObjectOf(*target);
        _object = object.handle();
        _serial = object.poolSerial();
        _target = target;
    }

    T* Get() const {
        GameObject* object = _object.Get();
        return object && object->poolSerial() == _serial ? _target : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Forgets the object (an explicit end of the holder's interest).
    void Reset() { *this = PooledRef(); }

private:
    static GameObject& ObjectOf(T& target) {
        if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>)
            return const_cast<GameObject&>(target);
        else
            return target.gameObject();
    }

    ObjectHandle _object;
    uint32_t _serial = 0;
    T* _target = nullptr;
};

}  // namespace nc
