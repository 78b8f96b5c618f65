// One host at a time.
//
// A host installs services for the whole process: the preference store (Prefs), the random
// generator's seed (Random), the wall clock (LocalTime), the audio output (Audio), the adverts
// and game services (Adverts, GameServices); the object handle table and World::Current() are
// process-wide too. Two hosts alive together would quietly share or undo each other's services,
// so every host holds a HostLease for its lifetime, and taking a second one while the first is
// held stops the program with a message naming both: a programming error, never a game state.
// Plain Worlds (unit tests of the engine) take no lease.
#pragma once

namespace nc {

class HostLease {
public:
    explicit HostLease(const char* hostName);
    ~HostLease();
    HostLease(const HostLease&) = delete;
    HostLease& operator=(const HostLease&) = delete;

    // The name of the host holding the lease, or null.
    static const char* Holder();
};

}  // namespace nc
