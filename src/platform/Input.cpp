/*
 * Turns events queued by the host into one frame's input state and the pointer notifications to
 * objects. Queueing only stores; BeginFrame clears the one-frame flags, then applies the queue in
 * order and carries a finger's or key's second change over to the next frame. A press looks for an
 * interface rectangle, then a collider, and climbs from there to an object that receives pointers,
 * which stays the finger's target until the touch ends. Objects are remembered as index and
 * generation, where generation 0 means none, so one destroyed in between resolves to null.
 */
#include "platform/Input.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UIRect.h"
#include "platform/World.h"

namespace nc {

bool Input::GetMouseButtonDown(int button) const {
    return button == 0 && _fingers[0].began;
}
bool Input::GetMouseButton(int button) const {
    return button == 0 && _fingers[0].down;
}
bool Input::GetMouseButtonUp(int button) const {
    return button == 0 && _fingers[0].ended;
}

// The answer is fixed at the press: a finger that later slides onto or off an element keeps it. A
// negative id asks the lowest-numbered finger that is down.
bool Input::IsPointerOverUI(int fingerId) const {
    if (fingerId < 0) {
        for (const Finger& f : _fingers)
            if (f.down) return f.overUI;
        return false;
    }
    if (fingerId >= kMaxFingers) return false;
    return _fingers[static_cast<size_t>(fingerId)].down && _fingers[static_cast<size_t>(fingerId)].overUI;
}

GameObject* Input::PressedElement(int fingerId) const {
    if (fingerId < 0 || fingerId >= kMaxFingers) return nullptr;
    const Finger& f = _fingers[static_cast<size_t>(fingerId)];
    if (!f.down || f.hitGeneration == 0) return nullptr;
    return ObjectHandle{f.hitIndex, f.hitGeneration}.Get();
}

void Input::QueuePress(int fingerId, Vector2 screen) {
    _queue.push_back({Queued::Press, fingerId, screen, {}});
}
void Input::QueueMove(int fingerId, Vector2 screen) {
    _queue.push_back({Queued::Move, fingerId, screen, {}});
}
void Input::QueueRelease(int fingerId, Vector2 screen) {
    _queue.push_back({Queued::Release, fingerId, screen, {}});
}
void Input::QueueCancel(int fingerId) {
    _queue.push_back({Queued::Cancel, fingerId, {}, {}});
}
void Input::QueueKey(KeyCode key) {
    _queue.push_back({Queued::Key, 0, {}, key});
}
void Input::QueueText(std::string_view utf8) {
    _queuedText.append(utf8);
}
void Input::QueueWheel(Vector2 screen, float notches) {
    _queue.push_back({Queued::Wheel, 0, screen, {}, notches});
}

GameObject* Input::WheelElement() const {
    if (_wheelGeneration == 0) return nullptr;
    return ObjectHandle{_wheelIndex, _wheelGeneration}.Get();
}

// Clears only the notification target. The pressed element and the wheel element rely on their
// handles no longer resolving.
void Input::Forget(GameObject* object) {
    ObjectHandle h = object->handle();
    for (Finger& f : _fingers)
        if (f.targetIndex == h.index && f.targetGeneration == h.generation) f.targetGeneration = 0;
}

namespace {

// True when an enabled group lets touches through; a disabled group has no effect.
bool GroupBlocks(const GameObject& o) {
    if (auto* g = o.GetComponent<CanvasGroup>()) return g->isActiveAndEnabled() && !g->blocksRaycasts;
    return false;
}

// Whether the rectangle takes a touch at the point: inside it, and neither its object nor any
// above it lets touches through or clips it away.
bool TakesTouch(const UIRect& r, const GameObject& o, Vector2 point) {
    // The point test first: it turns most rectangles away, and the component walks cost more.
    if (!r.raycastTarget || !o.activeInHierarchy() || !r.Contains(point)) return false;
    // Only the rectangle GetComponent returns for the object counts, so a second one on the same
    // object takes no touches.
    if (o.GetComponent<UIRect>() != &r || GroupBlocks(o)) return false;
    for (const GameObject* up = o.parentObject(); up; up = up->parentObject()) {
        if (GroupBlocks(*up)) return false;
        // A clipping rectangle hides its children outside it from touches too.
        if (auto* clip = up->GetComponent<UIRect>())
            if (clip->clipChildren && clip->enabled() && !clip->Contains(point)) return false;
    }
    return true;
}

// Whether a is drawn after b: later in the walk of the scene that visits an object before its
// children and children in sibling order, top-level objects in the world's order.
bool DrawnAfter(const GameObject& a, const GameObject& b) {
    constexpr size_t kMaxDepth = 64;
    // Both paths run from the object up to its root, so the shared ancestors are at the end and
    // are stripped from there. With a = Canvas/Panel/Button and b = Canvas/Icon, Canvas drops out
    // and the sibling indices of Panel and Icon decide.
    const GameObject* pathA[kMaxDepth];
    const GameObject* pathB[kMaxDepth];
    size_t na = 0, nb = 0;
    for (const GameObject* o = &a; o && na < kMaxDepth; o = o->parentObject()) pathA[na++] = o;
    for (const GameObject* o = &b; o && nb < kMaxDepth; o = o->parentObject()) pathB[nb++] = o;
    // Down from the top while the two roads agree.
    while (na > 0 && nb > 0 && pathA[na - 1] == pathB[nb - 1]) {
        --na;
        --nb;
    }
    if (na == 0) return false;  // a is b or above it: drawn first
    if (nb == 0) return true;   // a is below b
    return pathA[na - 1]->transform().GetSiblingIndex() > pathB[nb - 1]->transform().GetSiblingIndex();
}

bool Receives(const GameObject& o) {
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && c->ReceivesPointer()) return true;
    return false;
}

}  // namespace

// _touchIndex holds the rectangle's position in _rects, negative while unregistered. That makes a
// repeated call harmless and lets removal work without a search.
void Input::RegisterRect(UIRect* rect) {
    if (rect->_touchIndex.value >= 0) return;
    rect->_touchIndex.value = static_cast<int>(_rects.size());
    _rects.push_back(rect);
}

// Removes in constant time by moving the last entry into the gap: taking A out of [A, B, C] leaves
// [C, B], with C's index now 0. The order of _rects therefore means nothing.
void Input::UnregisterRect(UIRect* rect) {
    const int index = rect->_touchIndex.value;
    if (index < 0) return;
    UIRect* last = _rects.back();
    _rects[static_cast<size_t>(index)] = last;
    last->_touchIndex.value = index;
    _rects.pop_back();
    // Must come after the move: when rect is itself the last entry, the lines above have just
    // written its old index back.
    rect->_touchIndex.value = -1;
}

GameObject* Input::HitUI(Vector2 point) const {
    GameObject* hit = nullptr;
    for (UIRect* r : _rects) {
        GameObject& o = r->gameObject();
        if (!TakesTouch(*r, o, point)) continue;
        // As _rects is unordered, each candidate is compared with the best so far by drawing
        // order.
        if (!hit || DrawnAfter(o, *hit)) hit = &o;
    }
    return hit;
}

// Reports two objects: element is what lies under the point, and the result is the nearest object
// from there upwards with an active component that receives pointers. For a plain label inside a
// button, element is the label and the result the button. Colliders are tried only when no
// rectangle was hit, even if nothing above that rectangle receives pointers.
GameObject* Input::HitTest(World& world, Vector2 screen, bool& overUI, GameObject*& element) const {
    Vector3 w = world.camera().ScreenToWorldPoint(screen);
    GameObject* hit = HitUI(w.xy());
    overUI = hit != nullptr;
    if (!hit)
        if (Collider2D* c = world.physics().OverlapPoint(w.xy())) hit = &c->gameObject();
    element = hit;
    for (GameObject* o = hit; o; o = o->parentObject())
        if (Receives(*o)) return o;
    return nullptr;
}

// Looks at the target's own shape only, ignoring clipping and anything drawn over it. A target
// with neither a rectangle nor a collider is never over, so it gets no click.
bool Input::StillOver(GameObject& target, Vector3 world) {
    if (auto* r = target.GetComponent<UIRect>()) return r->Contains(world.xy());
    if (auto* c = target.GetComponent<Collider2D>()) return c->OverlapPoint(world.xy());
    return false;
}

void Input::Dispatch(World& world, Finger& f, int fingerId, TouchPhase phase, Vector2 delta) {
    if (f.targetGeneration == 0) return;
    GameObject* target = ObjectHandle{f.targetIndex, f.targetGeneration}.Get();
    if (!target || !target->activeInHierarchy()) return;
    PointerEvent e;
    e.fingerId = fingerId;
    e.screenPosition = f.position;
    e.worldPosition = world.camera().ScreenToWorldPoint(f.position);
    e.delta = delta;
    e.dragged = f.dragged;
    const bool over = StillOver(*target, e.worldPosition);
    ObjectHandle self = target->handle();
    auto each = [&](auto&& call) {
        // Indexing and rereading the size allow for a handler that adds or removes components. The
        // handle is checked after each component because a handler may also destroy the object,
        // which ends the loop.
        for (size_t i = 0; i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            if (c->isActiveAndEnabled() && c->ReceivesPointer()) call(*c);
            if (!self.Get()) return;
        }
    };
    switch (phase) {
        case TouchPhase::Began:
            f.overTargetLast = true;
            each([&](Component& c) { c.OnPointerDown(e); });
            break;
        case TouchPhase::Moved:
            each([&](Component& c) { c.OnDrag(e); });
            // Exit is sent only on the step from over to not over. Coming back sends nothing but
            // arms it again, so leaving twice sends two exits.
            if (f.overTargetLast && !over) each([&](Component& c) { c.OnPointerExit(e); });
            f.overTargetLast = over;
            break;
        case TouchPhase::Ended:
            // The release goes to the target wherever the finger is; a click follows only if it is
            // still over. A drag does not suppress the click here, so handlers that care must
            // check e.dragged.
            each([&](Component& c) { c.OnPointerUp(e); });
            if (over) each([&](Component& c) { c.OnPointerClick(e); });
            f.targetGeneration = 0;
            break;
        default:
            // A cancelled touch ends with a release and never a click.
            each([&](Component& c) { c.OnPointerUp(e); });
            f.targetGeneration = 0;
            break;
    }
}

void Input::BeginFrame(World& world) {
    _frameTouches.clear();
    _keysDown.fill(false);
    // Text queued since the last frame becomes this frame's text, and the clear below discards
    // what the previous frame showed.
    _typedText.swap(_queuedText);
    _queuedText.clear();
    _wheelNotches = 0;
    _wheelGeneration = 0;
    for (Finger& f : _fingers) {
        f.began = false;
        // A finger still counts as down during the frame it is released and is lifted only here.
        // This has to precede the queue, or a press carried over from the release frame would be
        // dropped as a second press.
        if (f.ended) {
            f.ended = false;
            f.down = false;
        }
    }

    // At most one change per finger and per key each frame; the rest waits for later frames.
    uint32_t changed = 0, keysSeen = 0;
    _carry.clear();
    for (const Queued& q : _queue) {
        if (q.kind == Queued::Key) {
            uint32_t bit = 1u << static_cast<unsigned>(q.key);
            // Two Escape presses queued together show as key-down in two successive frames instead
            // of merging into one.
            if (keysSeen & bit) {
                _carry.push_back(q);
                continue;
            }
            keysSeen |= bit;
            _keysDown[static_cast<size_t>(q.key)] = true;
            continue;
        }
        if (q.kind == Queued::Wheel) {
            // Turns in one frame add up; the element is the one under the last of them.
            _wheelNotches += q.notches;
            bool overUI = false;
            GameObject* element = nullptr;
            HitTest(world, q.position, overUI, element);
            if (element) {
                _wheelIndex = element->handle().index;
                _wheelGeneration = element->handle().generation;
            } else {
                _wheelGeneration = 0;
            }
            continue;
        }
        if (q.fingerId < 0 || q.fingerId >= kMaxFingers) continue;
        uint32_t bit = 1u << q.fingerId;
        // The bit stays set for the rest of the frame, so all later events of this finger are
        // carried too and keep their order. Press, move and release queued together show as Began,
        // Moved and Ended over three frames.
        if (changed & bit) {
            _carry.push_back(q);
            continue;
        }
        Finger& f = _fingers[static_cast<size_t>(q.fingerId)];
        switch (q.kind) {
            case Queued::Press: {
                if (f.down) break;  // a second press without release is ignored
                changed |= bit;
                f.down = true;
                f.began = true;
                f.position = f.pressPosition = q.position;
                f.dragged = false;
                bool overUI = false;
                GameObject* element = nullptr;
                GameObject* target = HitTest(world, q.position, overUI, element);
                f.overUI = overUI;
                // Clears what the previous touch left, so a press on empty space has no target and
                // no element.
                f.targetGeneration = 0;
                f.hitGeneration = 0;
                if (element) {
                    f.hitIndex = element->handle().index;
                    f.hitGeneration = element->handle().generation;
                }
                if (target) {
                    f.targetIndex = target->handle().index;
                    f.targetGeneration = target->handle().generation;
                }
                _frameTouches.push_back({q.fingerId, f.position, {}, TouchPhase::Began});
                Dispatch(world, f, q.fingerId, TouchPhase::Began, {});
                break;
            }
            case Queued::Move: {
                if (!f.down || f.ended) break;
                changed |= bit;
                Vector2 delta = q.position - f.position;
                f.position = q.position;
                // Measured from the press point, and it stays set until the next press. From (100,
                // 100), a move to (106, 108) is exactly 10 pixels and no drag yet; (107, 108) is
                // about 10.6 and is one.
                if ((f.position - f.pressPosition).Length() > kDragThresholdPixels) f.dragged = true;
                _frameTouches.push_back({q.fingerId, f.position, delta, TouchPhase::Moved});
                Dispatch(world, f, q.fingerId, TouchPhase::Moved, delta);
                break;
            }
            case Queued::Release:
            case Queued::Cancel: {
                if (!f.down || f.ended) break;
                changed |= bit;
                Vector2 delta{};
                // A cancel carries no position, so the finger stays where it was last seen and
                // delta is zero.
                if (q.kind == Queued::Release) {
                    delta = q.position - f.position;
                    f.position = q.position;
                }
                f.ended = true;
                TouchPhase phase = q.kind == Queued::Release ? TouchPhase::Ended : TouchPhase::Canceled;
                _frameTouches.push_back({q.fingerId, f.position, delta, phase});
                Dispatch(world, f, q.fingerId, phase, delta);
                break;
            }
            default:
                break;
        }
    }
    // Carried events become the start of the queue, ahead of whatever the host adds before the
    // next frame.
    _queue.swap(_carry);
    _carry.clear();

    // Fingers held still this frame.
    for (int i = 0; i < kMaxFingers; ++i) {
        const Finger& f = _fingers[static_cast<size_t>(i)];
        // A finger that changed already has its entry, including one released this frame that
        // still counts as down.
        if (f.down && !(changed & (1u << i)))
            _frameTouches.push_back({i, f.position, {}, TouchPhase::Stationary});
    }
}

}  // namespace nc
