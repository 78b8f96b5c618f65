// A registry of named steps that components file for the time they are on the field, run
// together in a fixed order: the save steps of the game record, the resets of a rebirth.
//
// Instead of a list of participants that whoever runs the steps must keep up to date, each
// component registers its own step when it comes onto the field and unregisters when it goes,
// so a new subsystem takes part by registering and cannot be left out.
//
// - Order: by rank (lower first), equal ranks in the order they registered. Ranks are the
//   caller's table of named constants (GameRecord::SaveRank, RebirthReset::Rank).
// - One step per name: registering a name again replaces its step and owner; unregistering only
//   removes it for the owner that holds it, so a leaving copy of a component never removes the
//   step of the copy that replaced it.
// - An owner's step never outlives it: a step whose component was destroyed is skipped and
//   dropped even if the component forgot to unregister.
// - A step that throws is logged with its name and the others still run. Steps may register and
//   unregister (themselves or others) while the steps run; the change applies after the run.
// Registering allocates; running allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace nc {

class Component;

class StepRegistry {
public:
    using Step = std::function<void()>;

    // `label` names the registry in its log lines ("[GameRecord] Save()").
    explicit StepRegistry(std::string label) : _label(std::move(label)) {}
    StepRegistry(const StepRegistry&) = delete;
    StepRegistry& operator=(const StepRegistry&) = delete;

    void Register(std::string_view name, int rank, const Component& owner, Step step);
    void Unregister(std::string_view name, const Component& owner);
    // Runs every live step in order.
    void RunAll();

    // The names of the live steps, in the order RunAll runs them.
    std::vector<std::string> Names() const;
    bool Has(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        int rank = 0;
        uint64_t seq = 0;
        const Component* owner = nullptr;
        ObjectHandle ownerObject;
        Step step;
        bool removed = false;
    };
    bool Alive(const Entry& e) const;
    void Insert(Entry e);
    void Remove(std::string_view name, const Component* owner);
    void Settle();

    std::string _label;
    std::vector<Entry> _entries;  // sorted by (rank, seq)
    std::vector<Entry> _pending;  // registered while running
    uint64_t _seq = 0;
    int _running = 0;
};

}  // namespace nc
