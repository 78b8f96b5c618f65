/*
 * Holds the one-host rule in a single atomic pointer that construction claims and destruction
 * clears.
 */
#include "platform/HostLease.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace nc {

namespace {
std::atomic<const char*> g_holder{nullptr};
}

HostLease::HostLease(const char* hostName) {
    const char* expected = nullptr;
    // On failure the exchange loads the current holder into expected, which is how the message can
    // name both.
    if (!g_holder.compare_exchange_strong(expected, hostName)) {
        std::fprintf(stderr, "[HostLease] a %s cannot start while a %s is alive: one host at a time\n",
                     hostName, expected);
        std::abort();
    }
}

HostLease::~HostLease() {
    g_holder.store(nullptr);
}

const char* HostLease::Holder() {
    return g_holder.load();
}

}  // namespace nc
