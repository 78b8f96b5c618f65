/*
 * Keeps the field's windows in one list sorted by back-key rank and answers from it which are
 * shown and which one the back key closes. Register does all the sorting and fills two side lists
 * of ranked windows, so the later questions only walk what is ready. Open, Close and IsShown look
 * a window up by name, while CloseFirstOnBackKey takes the first shown one from the front of the
 * list.
 */
#include "flow/WindowStack.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace nc {

namespace {
// Strict order for the sorted insert: windows of ranks 5, kNoBackKey and 2 end up as 2, 5,
// kNoBackKey. An unranked window comes before nothing, not even another unranked one, so a new one
// lands at the very end.
bool Before(const WindowStack::Window& a, const WindowStack::Window& b) {
    if (a.backKeyRank == WindowStack::kNoBackKey) return false;
    return b.backKeyRank == WindowStack::kNoBackKey || a.backKeyRank < b.backKeyRank;
}
}  // namespace

bool WindowStack::Register(Window window) {
    if (Find(window.name)) {
        Log::Warning("[WindowStack] Register() the window '" + window.name + "' is registered already");
        return false;
    }
    if (!window.window && !window.object) {
        Log::Warning("[WindowStack] Register() the window '" + window.name + "' has no object to ask");
        return false;
    }
    for (const Window& other : _windows)
        if (window.backKeyRank != kNoBackKey && other.backKeyRank == window.backKeyRank)
            Log::Warning("[WindowStack] Register() '" + window.name + "' shares the back-key rank of '" +
                         other.name + "'; the first registered closes first");
    // Stable: equal ranks keep their registration order.
    auto at = std::upper_bound(_windows.begin(), _windows.end(), window, Before);
    _windows.insert(at, std::move(window));
    // _rankedCalls points into the elements of _windows, and an insert can shift or reallocate
    // them, so both side lists are built again from scratch instead of being added to.
    _rankedObjects.clear();
    _rankedCalls.clear();
    for (const Window& w : _windows) {
        if (w.backKeyRank == kNoBackKey) continue;
        if (w.object)
            _rankedObjects.push_back(w.object);
        else
            _rankedCalls.push_back(&w.window);
    }
    return true;
}

const WindowStack::Window* WindowStack::Find(std::string_view name) const {
    for (const Window& w : _windows)
        if (w.name == name) return &w;
    return nullptr;
}

// `window` is called only when `object` is null; Register lets nothing in without one of the two,
// so an empty function is not called here. A null game object counts as not shown.
bool WindowStack::Shown(const Window& window) {
    const GameObject* o = window.object ? *window.object : window.window();
    return o && o->activeSelf();
}

bool WindowStack::Open(std::string_view name) const {
    const Window* w = Find(name);
    if (!w || !w->open) {
        Log::Warning("[WindowStack] Open() no way to open '" + std::string(name) + "'");
        return false;
    }
    w->open();
    return true;
}

bool WindowStack::Close(std::string_view name) const {
    const Window* w = Find(name);
    if (!w || !w->close) {
        Log::Warning("[WindowStack] Close() no way to close '" + std::string(name) + "'");
        return false;
    }
    w->close();
    return true;
}

bool WindowStack::IsShown(std::string_view name) const {
    const Window* w = Find(name);
    return w && Shown(*w);
}

bool WindowStack::IsNoWindow() const {
    // Only reads: the order of the questions does not change the answer.
    for (GameObject* const* object : _rankedObjects)
        if (const GameObject* o = *object; o && o->activeSelf()) return false;
    for (const std::function<GameObject*()>* call : _rankedCalls)
        if (const GameObject* o = (*call)(); o && o->activeSelf()) return false;
    return true;
}

bool WindowStack::CloseFirstOnBackKey() const {
    for (const Window& w : _windows) {
        if (w.backKeyRank == kNoBackKey) break;  // the unranked ones stand last
        if (!Shown(w)) continue;
        if (w.close)
            w.close();
        else
            Log::Warning("[WindowStack] the back key found '" + w.name + "' open with no way to close it");
        return true;
    }
    return false;
}

}  // namespace nc
