#include "platform/StepRegistry.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Log.h"

namespace nc {

void StepRegistry::Register(std::string_view name, int rank, const Component& owner, Step step) {
    Entry e;
    e.name.assign(name);
    e.rank = rank;
    e.seq = _seq++;
    e.owner = &owner;
    e.ownerObject = owner.gameObject().handle();
    e.step = std::move(step);
    if (_running > 0) {
        // The name is taken over now (it no longer runs under its old owner); it joins after.
        Remove(name, nullptr);
        _pending.push_back(std::move(e));
        return;
    }
    Remove(name, nullptr);
    Settle();
    Insert(std::move(e));
}

void StepRegistry::Unregister(std::string_view name, const Component& owner) {
    Remove(name, &owner);
    if (_running == 0) Settle();
}

void StepRegistry::Remove(std::string_view name, const Component* owner) {
    for (Entry& e : _entries)
        if (!e.removed && e.name == name && (!owner || e.owner == owner)) e.removed = true;
    std::erase_if(_pending, [&](const Entry& e) { return e.name == name && (!owner || e.owner == owner); });
}

void StepRegistry::Insert(Entry e) {
    auto at = std::upper_bound(_entries.begin(), _entries.end(), e, [](const Entry& a, const Entry& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.seq < b.seq;
    });
    _entries.insert(at, std::move(e));
}

// Outside a run only: drops what was removed and lets in what registered meanwhile.
void StepRegistry::Settle() {
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    std::vector<Entry> pending;
    pending.swap(_pending);
    for (Entry& e : pending) Insert(std::move(e));
}

bool StepRegistry::Alive(const Entry& e) const {
    return !e.removed && e.ownerObject.Get() != nullptr;
}

void StepRegistry::RunAll() {
    ++_running;
    // By index: a step may mark entries removed, but nothing is erased or inserted until the end.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!Alive(e)) {
            e.removed = true;  // its owner is gone
            continue;
        }
        try {
            e.step();
        } catch (const std::exception& ex) {
            Log::Error(_label + " " + _entries[i].name + " failed: " + ex.what());
        } catch (...) {
            Log::Error(_label + " " + _entries[i].name + " failed");
        }
    }
    --_running;
    if (_running == 0) Settle();
}

std::vector<std::string> StepRegistry::Names() const {
    std::vector<std::string> out;
    for (const Entry& e : _entries)
        if (Alive(e)) out.push_back(e.name);
    return out;
}

bool StepRegistry::Has(std::string_view name) const {
    for (const Entry& e : _entries)
        if (Alive(e) && e.name == name) return true;
    return false;
}

}  // namespace nc
