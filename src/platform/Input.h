// Touch and key input, as the host reports it, and the pointer notifications to objects.
//
// The host queues presses, moves and releases in screen pixels (origin at the bottom left, y up).
// At the start of each frame the world applies at most one change per finger, so a press and a
// release queued together show as two frames, as they would on a device. Game code reads the
// frame's touches (touchCount / GetTouch, or the first finger as a mouse), asks whether a finger
// is over an interface element, and receives press / drag / release / click / exit
// notifications on the object it touched (see Component).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace nc {

class World;
class GameObject;
class UIRect;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
    int fingerId = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;
    Vector2 delta;
    bool dragged = false;  // the finger has moved beyond the drag threshold since the press
};

enum class KeyCode { Escape, Space, Return, Backspace, F1, F2, F3, Count };

class Input {
public:
    static constexpr int kMaxFingers = 10;
    static constexpr float kDragThresholdPixels = 10.0f;

    // --- read by game code, valid for the current frame ---
    int touchCount() const { return static_cast<int>(_frameTouches.size()); }
    const Touch& GetTouch(int index) const { return _frameTouches[static_cast<size_t>(index)]; }
    // The first finger seen as a mouse (button 0 only).
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return _fingers[0].position; }
    bool GetKeyDown(KeyCode key) const { return _keysDown[static_cast<size_t>(key)]; }
    // What the player typed this frame, as UTF-8 (empty when nothing): the characters of text
    // entry, after the keyboard layout and any input method; editing keys come as KeyCodes.
    const std::string& typedText() const { return _typedText; }
    // Whether the finger (-1: the first finger) is over an interface element that takes touches.
    bool IsPointerOverUI(int fingerId = -1) const;
    // The interface element or collider object a finger that is down pressed first (before the
    // search for the object that takes its notifications); null when it pressed nothing or the
    // object is gone.
    GameObject* PressedElement(int fingerId) const;
    // The wheel this frame: notches turned (0 when none) and the interface element under the
    // pointer then (null when none or gone).
    float wheelNotches() const { return _wheelNotches; }
    GameObject* WheelElement() const;

    // --- host side ---
    void QueuePress(int fingerId, Vector2 screen);
    void QueueMove(int fingerId, Vector2 screen);
    void QueueRelease(int fingerId, Vector2 screen);
    void QueueCancel(int fingerId);
    void QueueKey(KeyCode key);
    // Typed characters (UTF-8); all text queued before a frame arrives in that frame.
    void QueueText(std::string_view utf8);
    // A mouse wheel turned over a point: notches > 0 away from the user (scrolls a list up).
    void QueueWheel(Vector2 screen, float notches);
    bool HasQueuedEvents() const { return !_queue.empty() || !_queuedText.empty(); }

    // --- world side ---
    void BeginFrame(World& world);    // applies queued events and sends the pointer notifications
    void Forget(GameObject* object);  // an object being destroyed stops receiving notifications
    // The interface rectangles that can take touches: enabled ones on active objects, in no
    // particular order (a touch sorts the few under it by drawing order).
    void RegisterRect(UIRect* rect);
    void UnregisterRect(UIRect* rect);
    size_t rectCount() const { return _rects.size(); }

private:
    struct Queued {
        enum Kind { Press, Move, Release, Cancel, Key, Wheel } kind;
        int fingerId;
        Vector2 position;
        KeyCode key;
        float notches = 0;
    };
    struct Finger {
        bool down = false;
        bool began = false, ended = false;
        Vector2 position;
        Vector2 pressPosition;
        bool dragged = false;
        bool overTargetLast = false;
        uint32_t targetIndex = 0, targetGeneration = 0;  // the object pressed
        uint32_t hitIndex = 0, hitGeneration = 0;        // the element under the press
        bool overUI = false;
    };
    void Dispatch(World& world, Finger& f, int fingerId, TouchPhase phase, Vector2 delta);

    // Objects under a point: the interface element drawn last, else a collider; and the
    // object that takes the notifications for it.
    GameObject* HitTest(World& world, Vector2 screen, bool& overUI, GameObject*& element) const;
    static bool StillOver(GameObject& target, Vector3 world);
    // The interface element drawn last under the point that takes touches, or null.
    GameObject* HitUI(Vector2 world) const;

    std::vector<Queued> _queue;
    std::vector<Queued> _carry;
    std::array<Finger, kMaxFingers> _fingers{};
    std::vector<Touch> _frameTouches;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> _keysDown{};
    float _wheelNotches = 0;
    std::string _typedText, _queuedText;
    uint32_t _wheelIndex = 0, _wheelGeneration = 0;
    std::vector<UIRect*> _rects;
};

}  // namespace nc
