// Tweens: a value that moves from where it stands to a target over game time — object moves,
// scales, fades and colours of labels, images, sprites and groups, image fills, camera shakes,
// curved path moves and any float — with eases, delays, loops and completion callbacks.
//
//     Tween::MoveBy(*text, {0, 2, 0}, 1.0f).SetEase(Ease::Linear);
//     Tween::LocalMoveX(*window, 0, 0.35f).SetEase(Ease::OutQuint).OnComplete([this] { Opened(); });
//     _pulse = Tween::ScaleTo(*img, 3.2f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//
// Every tween lives in the tween manager of its target's world (World::tweens()), which the
// world updates once a frame after routines and physics, before LateUpdate.
//
// Time. Tweens count game time (the world's clock), and so do their delays. A tween's time starts
// when it is made: one of d seconds made during frame N ends in the first frame whose game time
// is at least d (plus its delay) past frame N's — the frame a WaitSeconds(d) started at the same
// moment resumes in. So a tween made in an Update, a routine or a touch handler stands at its start
// in that frame's tween update and counts from the next tween update on; one made later in the
// frame (LateUpdate, a tween callback) or between frames counts the whole of the next frame.
//
// Values. A tween takes its start value when it starts, after its delay (a delayed fade starts
// from the alpha the label has by then); relative tweens end at start + amount. The frame in which
// a finite tween's time runs out sets exactly its end value (for a yoyo with an even number of
// loops, the start value) and then calls its completion callback, once. Endless loops never
// complete. Yoyo loops play forward and backward alternately, each way with the ease.
//
// Lifetime. A finished tween is killed unless SetAutoKill(false) kept it for a Restart. Kill()
// leaves the value where it is and calls no callback; Kill(true) sets the end value and calls
// the callback (an endless tween has no end: Kill(true) is then Kill()). A camera shake is the
// exception: however it is killed, it puts the camera back at rest. A tween whose target object
// has been destroyed dies quietly at its next update without touching the target; tweens on
// inactive objects keep running. Handles carry a generation, so a handle to a dead tween never
// reaches a newer tween in the same slot; a handle must not outlive its world. Callbacks may kill
// any tween (their own included) and create new ones; a callback that throws is logged.
//
// Allocation. Tweens sit in reused slots: making one allocates only for what it carries
// (a callback, path points, getter and setter), and an update allocates nothing. A slot keeps
// what an update reads in its first two cache lines, and a tween counts its loops as its time
// passes rather than dividing them out every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace nc {

class Camera;
class CanvasGroup;
class GameClock;
class Image;
class SpriteRenderer;
class TextLabel;
class TweenManager;
class World;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InQuint,
    OutQuint,
    InOutQuint,
    Default = OutQuad,  // what a tween uses unless told otherwise
};

// The eased progress for a time fraction t (clamped to 0..1); 0 and 1 map to exactly 0 and 1.
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

// How much the manager logs of its own: everything, warnings and errors, or errors only.
enum class TweenLogBehaviour { Verbose, Default, ErrorsOnly };

// A reference to one tween. Every operation on a dead tween (or an empty handle) does nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // Only before the tween starts.
    TweenHandle& SetDelay(float seconds);
    // loops: how many times to play; -1 (any negative) plays without end; 0 counts as 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The target is an amount added to the start value. Only before the tween starts; moves
    // by a delta (MoveBy) are relative already; path moves and shakes ignore it.
    TweenHandle& SetRelative(bool relative = true);
    // false keeps a finished tween (stopped at its end, IsActive) so that Restart can replay it.
    TweenHandle& SetAutoKill(bool autoKill);
    // Replaces the completion callback.
    TweenHandle& OnComplete(std::function<void()> callback);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Back to the start value (with the delay again) and playing.
    void Restart();

    // Alive: not killed (a finished tween kept by SetAutoKill(false) is alive).
    bool IsActive() const;
    // Alive, not paused and not finished.
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, uint32_t slot, uint32_t generation)
        : _manager(manager), _slot(slot), _generation(generation) {}
    TweenManager* _manager = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// Where tweens are made. Positions are world positions unless the name says local.
class Tween {
public:
    // By delta from the local position it has when the tween starts, in the parent's units (under
    // a scaled Canvas those are not world units; MoveTo(...).SetRelative() moves by a world delta).
    static TweenHandle MoveBy(GameObject& target, Vector3 delta, float seconds);
    static TweenHandle MoveTo(GameObject& target, Vector3 worldPosition, float seconds);
    static TweenHandle LocalMoveTo(GameObject& target, Vector3 localPosition, float seconds);
    // Only the local x changes (windows sliding in and out).
    static TweenHandle LocalMoveX(GameObject& target, float localX, float seconds);
    static TweenHandle ScaleTo(GameObject& target, Vector3 localScale, float seconds);
    static TweenHandle ScaleTo(GameObject& target, float uniformScale, float seconds);

    // Alpha only; the colour's other channels stay as they are.
    static TweenHandle FadeTo(TextLabel& label, float alpha, float seconds);
    static TweenHandle FadeTo(Image& image, float alpha, float seconds);
    static TweenHandle FadeTo(SpriteRenderer& sprite, float alpha, float seconds);
    static TweenHandle FadeTo(CanvasGroup& group, float alpha, float seconds);
    static TweenHandle ColorTo(TextLabel& label, Color color, float seconds);
    static TweenHandle ColorTo(Image& image, Color color, float seconds);
    static TweenHandle ColorTo(SpriteRenderer& sprite, Color color, float seconds);
    static TweenHandle FillTo(Image& image, float fillAmount, float seconds);

    // Shakes the camera of the running world (World::Current) through Camera::shakeOffset in x
    // and y: vibrato shakes a second, each turning away from the last by 180 degrees give or take
    // up to randomness degrees, strength units from rest, shrinking to nothing with fadeOut. It
    // ends with the camera exactly at rest. Draws from nc::Random; the ease is not used.
    static TweenHandle ShakeCamera(Camera& camera, float seconds, float strength, int vibrato = 10,
                                   float randomness = 90, bool fadeOut = true);

    // Moves the world position along a Catmull-Rom curve through every point in order, at an even
    // speed along the curve (the ease shapes progress along it), ending exactly on the last
    // point. The object starts from the first point; give its own position first to start there.
    static TweenHandle PathMove(GameObject& target, const std::vector<Vector3>& worldPoints, float seconds);

    // Any float, read and written through the two functions; it dies with the owner object.
    static TweenHandle To(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter,
                          float endValue, float seconds);
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The game sets these once at start. Slots are always reused and handles are generation-
    // checked, so recycling never lets an old handle reach a new tween; the flag is kept for
    // what callers ask. Without safe mode a tween that loses its target is still killed without
    // touching it, but that is logged as an error.
    void Init(bool recycleAllByDefault, bool useSafeMode, TweenLogBehaviour logBehaviour);
    bool recycleAllByDefault() const { return _recycle; }
    bool safeMode() const { return _safeMode; }
    // Room for this many tweens at once without growing.
    void Reserve(size_t tweens);

    void Update(float deltaSeconds);

    // Kills every tween on the object (its transform and its components). Returns how many.
    int KillAll(ObjectHandle target, bool complete = false);
    // Kills every tween.
    int KillAll(bool complete = false);
    // Tweens alive now.
    size_t activeCount() const { return _live; }

private:
    friend class Tween;
    friend class TweenHandle;
    friend class World;  // binds its manager to its clock when it is made
    struct Slot;
    enum class Kind : uint8_t;

    Slot* Find(uint32_t slot, uint32_t generation);
    const Slot* Find(uint32_t slot, uint32_t generation) const;
    // A new tween on the owner (or its component / camera at pointer); out refers to it.
    Slot& Create(World* world, Kind kind, ObjectHandle owner, void* pointer, float seconds, TweenHandle& out);
    Slot& CreateOn(GameObject& owner, Kind kind, void* pointer, float seconds, TweenHandle& out);
    // A tween of one value of a component (alpha, fill) or of its colour, towards a goal.
    template <class C>
    static TweenHandle ValueTween(C& component, Kind kind, float goal, float seconds);
    template <class C>
    static TweenHandle ColorTween(C& component, Kind kind, Color goal, float seconds);
    void Bind(World* world);
    void StampStart(Slot& s);
    bool TargetAlive(const Slot& s) const;
    static int Dimensions(Kind kind);
    // Takes the start value; false when the tween died meanwhile (a getter killed it).
    bool Capture(uint32_t index);
    void Apply(Slot& s, float eased, uint32_t index);
    void CallSetter(Slot& s, float value, uint32_t index);
    void Advance(uint32_t index);
    void Finish(uint32_t index, bool fromKill);
    void KillSlot(uint32_t index, bool complete);
    void Free(uint32_t index);
    void Dead(uint32_t index);
    void ResetShake(Slot& s);
    void StepShake(Slot& s, float timeFraction);
    Vector3 PathPoint(const Slot& s, float eased) const;
    static void RunCallback(std::function<void()>& callback);

    // Calls visit(index) for each live slot in slot order.
    template <class F>
    void ForEachLive(F&& visit);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    std::vector<uint64_t> _liveBits;  // bit i: slot i is live; updates visit only those
    size_t _live = 0;
    uint64_t _nextSerial = 1;
    World* _world = nullptr;
    const GameClock* _clock = nullptr;
    uint64_t _lastUpdateFrame = 0;
    bool _recycle = false;
    bool _safeMode = true;
    TweenLogBehaviour _logBehaviour = TweenLogBehaviour::Default;
};

}  // namespace nc
