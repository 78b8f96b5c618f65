// Test helpers: a component that records its lifecycle calls into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace nc::test {

// Turns lifecycle callbacks into an ordered list of text lines: each override hands a fixed word
// to Note, which puts the label before it and appends the result to a Journal, so a recorder
// labelled "a" adds "a:Awake". Several recorders can share one Journal, which then shows the order
// of calls between them.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    bool Has(const std::string& s) const {
        for (auto& l : lines)
            if (l == s) return true;
        return false;
    }
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
};

class Recorder : public ComponentOf<Recorder> {
public:
    Recorder(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    // Not owned: it must outlive the recorder, whose OnDestroy still writes to it. With a null
    // journal only `updates` keeps counting.
    Journal* journal = nullptr;
    std::string label;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* what) {
        if (journal) journal->Add(label + ":" + what);
    }
};

}  // namespace nc::test
