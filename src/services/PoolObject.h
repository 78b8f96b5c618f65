// The marker every pooled copy carries: which pool made it and whether it is idle in that pool.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace nc {

class Pool;

class PoolObject : public ComponentOf<PoolObject> {
public:
    std::string poolName;
    bool isPooled = false;  // true while idle: inactive and on its pool's stack

    // Counts the times this copy has been handed out. A delayed return remembers the count it
    // was scheduled under, so it cannot take the copy back from a later borrower. Read off the
    // object's pool serial, which moves on at every hand-out and return.
    uint32_t handOut() const { return (gameObject().poolSerial() + 1) / 2; }
};

}  // namespace nc
