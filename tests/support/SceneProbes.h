// What the play tests read off a running scene: copies a pool has lent out, and how often a
// sound file was played.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/HeadlessHost.h"
#include "services/ObjectPoolHub.h"
#include "services/Pool.h"

namespace nc::test {

inline size_t HandedOut(const char* pool) {
    const Pool& p = *ObjectPoolHub::instance->poolDictionary.at(pool);
    return static_cast<size_t>(p.poolSize) - p.availableObjStack.size();
}

inline int Plays(HeadlessHost& host, std::string_view file) {
    int n = 0;
    for (const auto& p : host.audio().RecentPlays(host.audio().playCount()))
        if (p.fileName() == file) ++n;
    return n;
}

}  // namespace nc::test
