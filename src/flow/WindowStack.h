// The windows that lie over the field, each registered once with its open and close calls and
// its back-key rank. Whether any window is open (IsNoWindow) and which one the back key closes
// both come from this one list, so a new window cannot be left out of either.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nc {

class GameObject;

class WindowStack {
public:
    // A window without a rank is neither closed by the back key nor counted by IsNoWindow (the
    // developer panel, the cloud boxes, the connecting and failure windows).
    static constexpr int kNoBackKey = -1;

    struct Window {
        std::string name;
        // The object whose shown state counts; asked each time, so it may be set after
        // registering (or never, for a window not in this scene).
        std::function<GameObject*()> window;
        std::function<void()> open;    // may be empty: opened by its own flow (rewards, log-in)
        std::function<void()> close;   // may be empty: closes itself
        int backKeyRank = kNoBackKey;  // lower ranks close first
        // Optional: where the owner keeps the object, read each time in place of asking
        // `window` (IsNoWindow runs many times a frame, and a read is cheaper than a call). With
        // both, both must name the same object; `window` may then be left empty.
        GameObject* const* object = nullptr;
    };

    WindowStack() = default;
    // The calls are bound to the owner that registered them: a copy starts empty.
    WindowStack(const WindowStack&) {}
    WindowStack& operator=(const WindowStack&) { return *this; }

    // False, with a warning, when the name is taken or the window has no object to ask (neither
    // `window` nor `object`).
    bool Register(Window window);
    bool Open(std::string_view name) const;
    bool Close(std::string_view name) const;
    bool IsShown(std::string_view name) const;
    // True when no window with a back-key rank is shown.
    bool IsNoWindow() const;
    // Closes the shown window of the lowest rank, and only that one; false when none is shown.
    bool CloseFirstOnBackKey() const;

    bool empty() const { return _windows.empty(); }
    // In back-key order; unranked windows last, in registration order.
    const std::vector<Window>& windows() const { return _windows; }

private:
    const Window* Find(std::string_view name) const;
    static bool Shown(const Window& window);
    std::vector<Window> _windows;
    // The ranked windows that IsNoWindow asks, the kept objects apart from the calls; rebuilt
    // at every Register.
    std::vector<GameObject* const*> _rankedObjects;
    std::vector<const std::function<GameObject*()>*> _rankedCalls;
};

}  // namespace nc
