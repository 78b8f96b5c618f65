/*
 * Runs timed changes of positions, scales, colours, fills, plain floats and camera shake. The
 * functions of Tween fill a slot in the world's TweenManager and hand back a TweenHandle, which
 * names the slot by index and generation. Each Update adds the frame's time to the slots, and
 * Advance turns a slot's time into a loop and a fraction, takes the start value once, eases and
 * writes the result. Getters, setters and completion callbacks may make or kill tweens in the
 * middle of this, so slots are looked up again after such a call.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "platform/Camera.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

// --- eases -----------------------------------------------------------------------------

float EaseValue(Ease ease, float t) {
    // The test is written as a negated comparison because NaN fails every comparison, so it lands
    // here along with zero and negatives.
    if (!(t > 0)) return 0;  // NaN as well
    if (t >= 1) return 1;
    // Each curve maps 0 to 0 and 1 to 1 without leaving that range. An ease with no case of its
    // own falls out of the switch and runs linearly.
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            // The second half is the first one turned around, and both give 0.5 at the middle. At
            // t = 0.75, u is 0.5 and the result is 1 - 0.125 = 0.875.
            float u = 2 - 2 * t;
            return 1 - u * u / 2;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            // The factor 16 makes this half reach 0.5 at t = 0.5, where the other half takes over;
            // at t = 0.25 it gives 16 / 1024, about 0.016.
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u * u / 2;
        }
    }
    return t;
}

// --- slots -----------------------------------------------------------------------------

enum class TweenManager::Kind : uint8_t {
    // The kind decides which type `pointer` is cast back to, so it must match the component the
    // tween was made with. A new kind needs a case in both Capture and Apply, and one in
    // Dimensions if it uses more than one float.
    LocalPosition,
    WorldPosition,
    LocalX,
    LocalScale,
    LabelAlpha,
    ImageAlpha,
    SpriteAlpha,
    GroupAlpha,
    LabelColor,
    ImageColor,
    SpriteColor,
    ImageFill,
    Float,
    Path,
    Shake,
};

// What an update reads comes first: the first cache line for every tween, the second for one
// that plays; the rest is read when a tween starts, ends or is made.
struct alignas(64) TweenManager::Slot {
    ObjectHandle target;
    // Stored without its type; Capture and Apply cast it according to `kind`.
    void* pointer = nullptr;  // the component or camera tweened, if not the transform
    // Drawn from the same counter as `born`, but renewed by Play and Restart, while `born` stays
    // as it was at creation.
    uint64_t epoch = 0;       // when its time last started counting, for Update
    int64_t durationMicros = 0;
    int64_t delayMicros = 0;
    int64_t elapsedMicros = 0;  // including the delay
    // Goes up each time the slot is freed, which cuts off the handles still pointing at it. It is
    // never 0.
    uint32_t generation = 1;
    int loops = 1;  // -1: endless
    bool live = false;
    Kind kind = Kind::Float;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    bool paused = false;
    bool started = false;  // start value taken
    // Stays set only on a tween with auto kill off, which keeps its slot after the end until it is
    // killed or restarted.
    bool complete = false;
    bool skipNext = false;  // the next update is this tween's time zero
    // The second line: what a playing tween reads.
    int64_t loopStartMicros = 0;  // time after the delay at which the current loop began
    uint64_t loop = 0;            // loops played through, counted as time passes
    // Only the first Dimensions(kind) floats of `from`, `to` and `goal` carry a value.
    float from[4] = {};
    float to[4] = {};

    uint64_t born = 0;  // creation order, for KillAll
    bool relative = false;
    bool autoKill = true;
    // Kept apart from `to`, because a relative end can be worked out only once the start value is
    // known.
    float goal[4] = {};  // the target, or the amount when relative
    std::function<void()> onComplete;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::vector<Vector3> path;
    std::vector<float> pathLengths;  // cumulative, kPathSamples per segment
    // Camera shake.
    float strength = 0, randomness = 0, angle = 0;
    // Number of straight legs in one loop of the shake, and the leg it is on now.
    int shakeSegments = 0, shakeSegment = 0;
    bool fadeOut = true;
    // The loop the current shake was drawn for; when it differs from `loop`, Advance draws a new
    // one.
    uint64_t shakeLoop = 0;
    Vector3 shakeFrom, shakeTo;
};

namespace {

// Samples per path segment for the length table; finer than any path we draw needs.
constexpr int kPathSamples = 24;

void Put(float* v, Vector3 p) {
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}
void Put(float* v, Color c) {
    v[0] = c.r;
    v[1] = c.g;
    v[2] = c.b;
    v[3] = c.a;
}
Vector3 AsVector(const float* v) {
    return {v[0], v[1], v[2]};
}
Color AsColor(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}

// Gives the point at `u` (0 to 1) on the leg from p[segment] to p[segment + 1]; the caller must
// make sure that both exist. At u = 0 the formula comes down to p1 and at u = 1 to p2, so the
// curve passes through every point. With two points only, the mirrored ends cancel the square and
// cubic terms and leave a straight line.
Vector3 CatmullRom(const std::vector<Vector3>& p, size_t segment, float u) {
    const size_t n = p.size();
    Vector3 p1 = p[segment], p2 = p[segment + 1];
    // The ends are extended by mirroring, so the curve leaves the first point and reaches the
    // last one heading along the first and last legs.
    Vector3 p0 = segment > 0 ? p[segment - 1] : p1 * 2 - p2;
    Vector3 p3 = segment + 2 < n ? p[segment + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    return 0.5f *
           (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3);
}

// Zero, negative, NaN and infinite times all become 0, which Advance treats as an instant tween,
// so it never divides by such a duration.
int64_t DurationMicros(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    return SecondsToMicros(seconds);
}

}  // namespace

// --- manager ----------------------------------------------------------------------------

TweenManager::TweenManager() = default;
// Defined here because Slot is complete only in this file, and destroying the slots needs the full
// type.
TweenManager::~TweenManager() = default;

void TweenManager::Init(bool recycleAllByDefault, bool useSafeMode, TweenLogBehaviour logBehaviour) {
    _recycle = recycleAllByDefault;
    _safeMode = useSafeMode;
    _logBehaviour = logBehaviour;
}

// Makes room for this many tweens in advance, so that creating them does not grow the tables. The
// live bits take one word per 64 slots, rounded up: 100 tweens need 2 words.
void TweenManager::Reserve(size_t tweens) {
    _slots.reserve(tweens);
    _free.reserve(tweens);
    _liveBits.reserve((tweens + 63) / 64);
}

template <class F>
void TweenManager::ForEachLive(F&& visit) {
    // A word is read as it stands when its turn comes: tweens made meanwhile in a word already
    // passed wait for the next update, as they would in slot order.
    for (size_t word = 0; word < _liveBits.size(); ++word) {
        // The copy can go stale while the visits run: a slot killed since is still visited, and
        // may even hold a new tween by then. Visitors therefore check `live` and compare a serial
        // number with a limit taken before the walk.
        uint64_t bits = _liveBits[word];
        while (bits) {
            const uint32_t index =
                static_cast<uint32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
            // Clears the lowest set bit, the one just turned into an index. With bits 2 and 4 set
            // in word 1, the visits go to slots 66 and 68.
            bits &= bits - 1;
            visit(index);
        }
    }
}

// Returns null once the tween has ended, even if its slot serves another one now, since the
// generation no longer matches. The pointer is good only until a tween is created, which may move
// the slots.
TweenManager::Slot* TweenManager::Find(uint32_t slot, uint32_t generation) {
    if (slot >= _slots.size()) return nullptr;
    Slot& s = _slots[slot];
    return s.live && s.generation == generation ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= _slots.size()) return nullptr;
    const Slot& s = _slots[slot];
    return s.live && s.generation == generation ? &s : nullptr;
}

void TweenManager::Bind(World* world) {
    // The manager learns its world's clock from the first tween or frame, to tell whether this
    // frame's tween update has run yet.
    if (_world || !world || &world->tweens() != this) return;
    // Taken once and then kept; later calls return at the check above.
    _world = world;
    _clock = &world->clock();
    _lastUpdateFrame = _clock->FrameCount();
}

// Called whenever a tween's time begins to count: on creation, Play and Restart. The fresh epoch
// makes an Update already under way pass the tween over.
void TweenManager::StampStart(Slot& s) {
    s.epoch = _nextSerial++;
    // Inside a frame whose tween update is still to come, that update would add time from before
    // the tween existed. Made in frame 10 ahead of its update, a tween stands at time zero in
    // frame 10 and first moves in frame 11. Made after that update, it needs no skip, and frame 11
    // moves it as well.
    s.skipNext = _world && _world->inFrame() && _clock->FrameCount() != _lastUpdateFrame;
}

// Path and Shake get the default of 1 too, but their position comes from PathPoint and StepShake
// and not from the floats.
int TweenManager::Dimensions(Kind kind) {
    switch (kind) {
        case Kind::LocalPosition:
        case Kind::WorldPosition:
        case Kind::LocalScale:
            return 3;
        case Kind::LabelColor:
        case Kind::ImageColor:
        case Kind::SpriteColor:
            return 4;
        default:
            return 1;
    }
}

TweenManager::Slot& TweenManager::CreateOn(GameObject& owner, Kind kind, void* pointer, float seconds,
                                           TweenHandle& out) {
    return Create(&owner.world(), kind, owner.handle(), pointer, seconds, out);
}

// Takes a freed slot if there is one and sets its state back, as a reused slot still holds the
// values of its last tween. The caller fills in the goal through the returned reference, which
// must not be kept, because the next creation may move the slots.
TweenManager::Slot& TweenManager::Create(World* world, Kind kind, ObjectHandle target, void* pointer,
                                         float seconds, TweenHandle& out) {
    Bind(world);
    if (seconds < 0 || std::isnan(seconds)) {
        if (_logBehaviour != TweenLogBehaviour::ErrorsOnly)
            Log::Warning("[Tween] a tween of " + std::to_string(seconds) + " s runs for 0 s");
    }
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
        // Gives the free list room for every slot, so that Free can push an index without
        // allocating.
        if (_free.capacity() < _slots.capacity()) _free.reserve(_slots.capacity());
        if (_liveBits.size() * 64 < _slots.size()) _liveBits.push_back(0);
    }
    Slot& s = _slots[index];
    s.live = true;
    _liveBits[index / 64] |= uint64_t{1} << (index % 64);
    s.kind = kind;
    s.target = target;
    s.pointer = pointer;
    // Read before StampStart raises the counter, so `born` and `epoch` start out equal.
    s.born = _nextSerial;
    s.durationMicros = DurationMicros(seconds);
    s.delayMicros = 0;
    s.elapsedMicros = 0;
    s.loopStartMicros = 0;
    s.loop = 0;
    s.loops = 1;
    s.loopType = LoopType::Restart;
    s.ease = Ease::Default;
    s.relative = false;
    s.autoKill = true;
    s.paused = false;
    s.started = false;
    s.complete = false;
    std::fill(std::begin(s.goal), std::end(s.goal), 0.0f);
    StampStart(s);
    ++_live;
    out = TweenHandle(this, index, s.generation);
    return s;
}

// A shake is made with an empty target and goes by its camera pointer instead.
bool TweenManager::TargetAlive(const Slot& s) const {
    if (s.kind == Kind::Shake) return s.pointer != nullptr;
    return s.target.Get() != nullptr;
}

// Exceptions stop here, so one failing callback does not end the update for the other tweens. An
// empty callback is simply passed over.
void TweenManager::RunCallback(std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("[Tween] a completion callback threw: ") + e.what());
    } catch (...) {
        Log::Error("[Tween] a completion callback threw an unknown exception");
    }
}

// Takes the start value and works out the end, once per tween, when its delay is over or when it
// is completed early. The target must be alive, as it is used here without a check. Returns false
// if the getter killed the tween; the caller must then leave the slot alone.
bool TweenManager::Capture(uint32_t index) {
    Slot& s = _slots[index];
    float* v = s.from;
    GameObject* o = s.target.Get();
    switch (s.kind) {
        case Kind::LocalPosition:
            Put(v, o->transform().localPosition());
            break;
        case Kind::WorldPosition:
            Put(v, o->transform().position());
            break;
        case Kind::LocalX:
            v[0] = o->transform().localPosition().x;
            break;
        case Kind::LocalScale:
            Put(v, o->transform().localScale());
            break;
        case Kind::LabelAlpha:
            v[0] = static_cast<TextLabel*>(s.pointer)->color.a;
            break;
        case Kind::ImageAlpha:
            v[0] = static_cast<Image*>(s.pointer)->color.a;
            break;
        case Kind::SpriteAlpha:
            v[0] = static_cast<SpriteRenderer*>(s.pointer)->color.a;
            break;
        case Kind::GroupAlpha:
            v[0] = static_cast<CanvasGroup*>(s.pointer)->alpha;
            break;
        case Kind::LabelColor:
            Put(v, static_cast<TextLabel*>(s.pointer)->color);
            break;
        case Kind::ImageColor:
            Put(v, static_cast<Image*>(s.pointer)->color);
            break;
        case Kind::SpriteColor:
            Put(v, static_cast<SpriteRenderer*>(s.pointer)->color);
            break;
        case Kind::ImageFill:
            v[0] = static_cast<Image*>(s.pointer)->fillAmount();
            break;
        case Kind::Float: {
            // The getter is moved out while it runs, as the setter is (see Apply).
            const uint32_t generation = s.generation;
            std::function<float()> getter = std::move(s.getter);
            // A getter that throws leaves the start at 0, and the tween goes on from there.
            float value = 0;
            try {
                value = getter();
            } catch (const std::exception& e) {
                Log::Error(std::string("[Tween] a tween's getter threw: ") + e.what());
            } catch (...) {
                Log::Error("[Tween] a tween's getter threw an unknown exception");
            }
            // The getter may have killed this tween or moved the slots by making others, so `s` is
            // not used again.
            Slot* again = Find(index, generation);
            if (!again) return false;
            again->getter = std::move(getter);
            again->from[0] = value;
            break;
        }
        case Kind::Path:
        case Kind::Shake:
            break;
    }
    // Fetched again for the same reason: after a getter has run, the old reference may point into
    // freed memory.
    Slot& t = _slots[index];
    const int n = Dimensions(t.kind);
    // A relative goal is an amount: from 2 with a goal of 3, the end is 5. An absolute goal is the
    // end itself.
    for (int i = 0; i < n; ++i) t.to[i] = t.relative ? t.from[i] + t.goal[i] : t.goal[i];
    if (t.kind == Kind::Shake) ResetShake(t);
    t.started = true;
    return true;
}

// Writes the value at the eased fraction to the target. For a Float tween this runs the caller's
// setter, after which `s` may no longer be valid, so callers look the slot up again before using
// it.
void TweenManager::Apply(Slot& s, float eased, uint32_t index) {
    const int n = Dimensions(s.kind);
    float v[4];
    for (int i = 0; i < n; ++i) {
        // The ends are set exactly, not through the lerp, which can miss them by a rounding.
        v[i] = eased >= 1 ? s.to[i] : (eased <= 0 ? s.from[i] : s.from[i] + (s.to[i] - s.from[i]) * eased);
    }
    GameObject* o = s.target.Get();
    if (!o) return;
    switch (s.kind) {
        case Kind::LocalPosition:
            o->transform().SetLocalPosition(AsVector(v));
            break;
        case Kind::WorldPosition:
            o->transform().SetPosition(AsVector(v));
            break;
        case Kind::LocalX: {
            // Reads the position anew and changes only x, so whatever else moves y and z meanwhile
            // is not undone.
            Vector3 p = o->transform().localPosition();
            p.x = v[0];
            o->transform().SetLocalPosition(p);
            break;
        }
        case Kind::LocalScale:
            o->transform().SetLocalScale(AsVector(v));
            break;
        case Kind::LabelAlpha:
            static_cast<TextLabel*>(s.pointer)->color.a = v[0];
            break;
        case Kind::ImageAlpha:
            static_cast<Image*>(s.pointer)->color.a = v[0];
            break;
        case Kind::SpriteAlpha:
            static_cast<SpriteRenderer*>(s.pointer)->color.a = v[0];
            break;
        case Kind::GroupAlpha:
            static_cast<CanvasGroup*>(s.pointer)->alpha = v[0];
            break;
        case Kind::LabelColor:
            static_cast<TextLabel*>(s.pointer)->color = AsColor(v);
            break;
        case Kind::ImageColor:
            static_cast<Image*>(s.pointer)->color = AsColor(v);
            break;
        case Kind::SpriteColor:
            static_cast<SpriteRenderer*>(s.pointer)->color = AsColor(v);
            break;
        case Kind::ImageFill:
            static_cast<Image*>(s.pointer)->SetFillAmount(v[0]);
            break;
        case Kind::Path:
            // Uses the eased fraction as a share of the path's length; the floats worked out above
            // play no part.
            o->transform().SetPosition(PathPoint(s, eased));
            break;
        case Kind::Shake:
            break;
        case Kind::Float:
            CallSetter(s, v[0], index);
            break;
    }
}

// Out of line, so that the plain kinds' writes above carry no exception handling.
[[gnu::noinline]] void TweenManager::CallSetter(Slot& s, float value, uint32_t index) {
    // The setter is moved out while it runs: it may kill this tween (freeing the slot) or make
    // new ones (moving the slots).
    const uint32_t generation = s.generation;
    std::function<void(float)> setter = std::move(s.setter);
    try {
        setter(value);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Tween] a tween's setter threw: ") + e.what());
    } catch (...) {
        Log::Error("[Tween] a tween's setter threw an unknown exception");
    }
    // Puts the setter back only if the tween still exists. After a throw it is put back too, so
    // the tween carries on.
    if (Slot* again = Find(index, generation)) again->setter = std::move(setter);
}

// Turns a share of the path's length into a point, so that the speed follows the ease and not the
// spacing of the points. The table gives the sample at that length, and the sample gives the leg
// and the place on it.
Vector3 TweenManager::PathPoint(const Slot& s, float eased) const {
    const std::vector<Vector3>& p = s.path;
    if (p.empty()) return {};
    if (p.size() == 1 || eased <= 0) return p.front();
    if (eased >= 1) return p.back();
    const std::vector<float>& len = s.pathLengths;
    const float total = len.back();
    // All points coincide, so there is no length to divide by.
    if (!(total > 0)) return p.back();
    const float d = eased * total;
    // Finds the first entry longer than `d`; the one before it is the last sample already reached.
    // Samples of equal length are stepped over together.
    size_t j = static_cast<size_t>(std::upper_bound(len.begin(), len.end(), d) - len.begin());
    j = j == 0 ? 0 : j - 1;
    // Keeps j + 1 inside the table when rounding brings `d` up to the full length.
    if (j > len.size() - 2) j = len.size() - 2;
    const float span = len[j + 1] - len[j];
    const float frac = span > 0 ? (d - len[j]) / span : 0.0f;
    const size_t segment = j / kPathSamples;
    // With 24 samples per leg, j = 30 and frac = 0.5 mean leg 1 and u = 6.5 / 24, about 0.27.
    const float u = (static_cast<float>(j % kPathSamples) + frac) / kPathSamples;
    return CatmullRom(p, segment, u);
}

// Starts a shake from rest with a random direction. It runs when the tween starts and again for
// each new loop, so loops do not repeat one another.
void TweenManager::ResetShake(Slot& s) {
    s.shakeSegment = 0;
    s.shakeFrom = {};
    s.angle = Random::Range(0.0f, 360.0f);
    auto* camera = static_cast<Camera*>(s.pointer);
    camera->shakeOffset = {};
    // The first turn point, in the direction just drawn.
    const int n = s.shakeSegments;
    // When fading, turn point k reaches (n - k) / n of the strength. With 5 legs and strength 1
    // the points lie at 0.8, 0.6, 0.4 and 0.2, and the last leg returns to rest.
    float magnitude = s.strength * (s.fadeOut ? static_cast<float>(n - 1) / n : 1.0f);
    float r = s.angle * 3.14159265358979f / 180.0f;
    s.shakeTo = n > 1 ? Vector3(std::cos(r) * magnitude, std::sin(r) * magnitude, 0) : Vector3();
}

// Moves the camera along the current leg. Legs are only ever stepped forward, so going back to an
// earlier time needs ResetShake first.
void TweenManager::StepShake(Slot& s, float timeFraction) {
    const int n = s.shakeSegments;
    float pos = timeFraction * static_cast<float>(n);
    // The fraction can round up to 1, which would name a leg past the last one.
    int k = std::min(static_cast<int>(pos), n - 1);
    // A long frame may pass several legs; each is still stepped through, since every turn point is
    // built on the angle of the one before.
    while (s.shakeSegment < k) {
        ++s.shakeSegment;
        s.shakeFrom = s.shakeTo;
        const int next = s.shakeSegment + 1;  // the turn point this segment heads for
        if (next >= n) {
            s.shakeTo = {};
        } else {
            // Turns to the opposite side, give or take `randomness` degrees. At 0 the camera
            // swings along one line; at 180 any direction can come up.
            s.angle += 180.0f + Random::Range(-s.randomness, s.randomness);
            float magnitude = s.strength * (s.fadeOut ? static_cast<float>(n - next) / n : 1.0f);
            float r = s.angle * 3.14159265358979f / 180.0f;
            s.shakeTo = {std::cos(r) * magnitude, std::sin(r) * magnitude, 0};
        }
    }
    // How far along the leg the time is: at half time with 5 legs, pos is 2.5, so leg 2 is half
    // done.
    float u = pos - static_cast<float>(s.shakeSegment);
    static_cast<Camera*>(s.pointer)->shakeOffset = Vector3::Lerp(s.shakeFrom, s.shakeTo, u);
}

// Brings one tween to its elapsed time and finishes it if its last loop is over. Update has
// already checked that the target is alive.
void TweenManager::Advance(uint32_t index) {
    Slot& s = _slots[index];
    // The start value is not taken during the delay, so a target moved meanwhile starts from where
    // it is when the delay ends.
    if (s.elapsedMicros < s.delayMicros) return;
    if (!s.started && !Capture(index)) return;
    // Looked up again because Capture may have run a getter that moved the slots.
    Slot& t = _slots[index];
    if (t.durationMicros == 0) {
        // An instant tween with a set number of loops ends at once, whatever that number is.
        if (t.loops > 0)
            Finish(index, false);
        else
            Apply(t, 1, index);  // endless and instant: it stands at its end
        return;
    }
    int64_t local = t.elapsedMicros - t.delayMicros - t.loopStartMicros;
    if (local >= t.durationMicros) {  // a loop ended since the last update
        // A long frame can pass several loops. With a duration of 1,000,000 and a local time of
        // 2,300,000, two loops are added, the loop start moves on by 2,000,000 and 300,000 is
        // left: a fraction of 0.3.
        const int64_t passed = local / t.durationMicros;
        t.loop += static_cast<uint64_t>(passed);
        t.loopStartMicros += passed * t.durationMicros;
        local -= passed * t.durationMicros;
    }
    // Checked after the count is brought up to date, so Finish writes the exact end value in place
    // of one from a loop beyond the last.
    if (t.loops > 0 && t.loop >= static_cast<uint64_t>(t.loops)) {
        Finish(index, false);
        return;
    }
    const uint64_t loop = t.loop;
    // Divided as doubles, because large microsecond counts do not fit a float exactly.
    const float f = static_cast<float>(static_cast<double>(local) / static_cast<double>(t.durationMicros));
    // Shakes take the plain fraction: neither the ease nor a yoyo affects them.
    if (t.kind == Kind::Shake) {
        if (loop != t.shakeLoop) {
            t.shakeLoop = loop;
            ResetShake(t);
        }
        StepShake(t, f);
        return;
    }
    // Loops count from 0, so the odd ones run back. The fraction is turned around before easing,
    // so the way back retraces the way out.
    const bool backward = t.loopType == LoopType::Yoyo && (loop & 1) != 0;
    Apply(t, EaseValue(t.ease, backward ? 1 - f : f), index);
}

// Puts the tween at its final value, marks it complete, frees or keeps the slot and runs the
// callback last. `fromKill` frees the slot even with auto kill off.
void TweenManager::Finish(uint32_t index, bool fromKill) {
    // A tween completed during its delay has no start or end value yet, so they are taken now.
    if (!_slots[index].started && !Capture(index)) return;
    Slot& s = _slots[index];
    if (s.kind == Kind::Shake) {
        static_cast<Camera*>(s.pointer)->shakeOffset = {};
    } else {
        // The last loop of a yoyo runs backward when there is an even number of them.
        const bool backward = s.loopType == LoopType::Yoyo && s.loops % 2 == 0;
        const uint32_t generation = s.generation;
        Apply(s, backward ? 0.0f : 1.0f, index);
        if (!Find(index, generation)) return;  // a setter killed it
    }
    Slot& done = _slots[index];
    done.complete = true;
    std::function<void()> callback;
    if (done.autoKill || fromKill) {
        // The callback is moved out and the slot freed before it is called, so it finds the
        // tween's handle inactive and may make tweens that reuse this slot.
        callback = std::move(done.onComplete);
        Free(index);
    } else {
        callback = done.onComplete;  // kept for the next completion after a Restart
    }
    // Nothing touches the slot after this, as the callback may have killed the tween or moved the
    // slots.
    RunCallback(callback);
}

// Ends the tween without writing a value or running its callback. The vectors are cleared but keep
// their memory for the next tween in this slot.
void TweenManager::Free(uint32_t index) {
    Slot& s = _slots[index];
    s.live = false;
    _liveBits[index / 64] &= ~(uint64_t{1} << (index % 64));
    // Old handles stop matching here. On wrapping round, 0 is skipped, so no live slot has
    // generation 0.
    if (++s.generation == 0) s.generation = 1;
    s.target = {};
    s.pointer = nullptr;
    s.onComplete = nullptr;
    s.getter = nullptr;
    s.setter = nullptr;
    s.path.clear();
    s.pathLengths.clear();
    _free.push_back(index);
    --_live;
}

// Used when the target is gone: there is nothing left to write to, so the tween ends without its
// completion callback. Safe mode only leaves out the log line.
void TweenManager::Dead(uint32_t index) {
    if (!_safeMode) Log::Error("[Tween] a tween's target was destroyed while it ran; the tween is killed");
    Free(index);
}

void TweenManager::KillSlot(uint32_t index, bool complete) {
    Slot& s = _slots[index];
    if (!TargetAlive(s)) {
        Dead(index);
        return;
    }
    // An endless tween has no end to jump to, and a completed one has already run its callback;
    // both are simply freed.
    if (complete && s.loops > 0 && !s.complete) {
        Finish(index, true);
        return;
    }
    // A shake cut short would otherwise leave the camera standing off its place.
    if (s.kind == Kind::Shake && s.started) static_cast<Camera*>(s.pointer)->shakeOffset = {};
    Free(index);
}

// Moves every running tween on by the frame's time. A step of zero or less adds no time, but the
// tweens are still applied.
void TweenManager::Update(float deltaSeconds) {
    if (!_world) Bind(World::Current());
    // Noted before the early return below, so that StampStart can tell that this frame's update
    // has run even when there were no tweens.
    if (_clock) _lastUpdateFrame = _clock->FrameCount();
    if (_live == 0) return;
    const int64_t step = deltaSeconds > 0 ? SecondsToMicros(deltaSeconds) : 0;
    const uint64_t limit = _nextSerial;  // tweens whose time starts during this update wait
    ForEachLive([&](uint32_t i) {
        Slot& s = _slots[i];
        // A slot can be dead by now, killed by a callback earlier in this walk, or hold a tween
        // whose time began during it.
        if (!s.live || s.epoch >= limit || s.paused || s.complete) return;
        if (!TargetAlive(s)) {
            Dead(i);
            return;
        }
        // Only the time is left out: the tween is still advanced, so without a delay it takes its
        // start value and is applied at time zero.
        if (s.skipNext)
            s.skipNext = false;
        else
            s.elapsedMicros += step;
        Advance(i);
    });
}

// Kills the tweens of one object and returns how many. Camera shakes belong to no object and are
// left running, and a handle of generation 0 matches nothing.
int TweenManager::KillAll(ObjectHandle target, bool complete) {
    if (target.generation == 0) return 0;
    // Spares tweens made by callbacks during this call. It is compared with `born` and not
    // `epoch`, so an older tween that a callback restarts is still killed.
    const uint64_t limit = _nextSerial;
    int killed = 0;
    ForEachLive([&](uint32_t i) {
        const Slot& s = _slots[i];
        if (!(s.target == target) || !s.live || s.kind == Kind::Shake || s.born >= limit) return;
        ++killed;
        KillSlot(i, complete);
    });
    return killed;
}

// Unlike the call for one object, this also stops camera shakes.
int TweenManager::KillAll(bool complete) {
    const uint64_t limit = _nextSerial;
    int killed = 0;
    ForEachLive([&](uint32_t i) {
        const Slot& s = _slots[i];
        if (!s.live || s.born >= limit) return;
        ++killed;
        KillSlot(i, complete);
    });
    return killed;
}

// --- handles ------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // The handle looks its slot up on every call, here and in the methods below, so an empty one
    // or one whose tween has ended does nothing and chaining stays harmless.
    if (auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr)
        if (!s->started) s->delayMicros = DurationMicros(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr) {
        // Any negative count means endless and 0 is raised to 1. If a running tween has already
        // played the new number of loops, it finishes at its next update.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr)
        if (!s->started) s->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    // When off, the finished tween keeps its slot so that Restart can run it again; the slot comes
    // free only when the tween is killed.
    if (auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr) s->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr)
        s->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (_manager && _manager->Find(_slot, _generation)) _manager->KillSlot(_slot, complete);
}

void TweenHandle::Pause() {
    if (auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr) s->paused = true;
}

void TweenHandle::Play() {
    auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr;
    // Playing a tween that is not paused must change nothing: a new stamp could cost it a frame.
    if (!s || !s->paused) return;
    s->paused = false;
    _manager->StampStart(*s);  // counting resumes from now, like a new tween's
}

// Runs the tween again from time zero, its delay included, whether it is playing, paused or
// complete. The first start value is kept, so a relative tween does not drift further with each
// restart.
void TweenHandle::Restart() {
    auto* s = _manager ? _manager->Find(_slot, _generation) : nullptr;
    if (!s) return;
    if (!_manager->TargetAlive(*s)) {
        _manager->Dead(_slot);
        return;
    }
    s->elapsedMicros = 0;
    s->loopStartMicros = 0;
    s->loop = 0;
    s->complete = false;
    s->paused = false;
    s->shakeLoop = 0;
    _manager->StampStart(*s);
    // Without a start value there is nothing to put back; Capture takes it when the delay is over.
    if (!s->started) return;
    if (s->kind == TweenManager::Kind::Shake) {
        static_cast<Camera*>(s->pointer)->shakeOffset = {};
        s->started = false;  // draws a new shake when it starts again
        return;
    }
    _manager->Apply(*s, 0.0f, _slot);  // back to the start value it took the first time
}

bool TweenHandle::IsActive() const {
    return _manager && _manager->Find(_slot, _generation);
}

// Also true while the tween waits out its delay.
bool TweenHandle::IsPlaying() const {
    const auto* s = _manager ? static_cast<const TweenManager*>(_manager)->Find(_slot, _generation) : nullptr;
    return s && !s->paused && !s->complete;
}

// With auto kill on, the slot is freed at completion, so a finished tween gives false here.
bool TweenHandle::IsComplete() const {
    const auto* s = _manager ? static_cast<const TweenManager*>(_manager)->Find(_slot, _generation) : nullptr;
    return s && s->complete;
}

// --- making tweens -------------------------------------------------------------------------

namespace {

// Each tween goes to the manager of its target's own world, the only one whose clock Bind accepts.
TweenManager& ManagerOf(GameObject& o) {
    return o.world().tweens();
}

}  // namespace

// Stores the component as a bare pointer, so `kind` must be one that casts it back to exactly C.
// ColorTween has the same rule.
template <class C>
TweenHandle TweenManager::ValueTween(C& component, Kind kind, float goal, float seconds) {
    TweenHandle h;
    GameObject& o = component.gameObject();
    ManagerOf(o).CreateOn(o, kind, &component, seconds, h).goal[0] = goal;
    return h;
}

template <class C>
TweenHandle TweenManager::ColorTween(C& component, Kind kind, Color goal, float seconds) {
    TweenHandle h;
    GameObject& o = component.gameObject();
    Put(ManagerOf(o).CreateOn(o, kind, &component, seconds, h).goal, goal);
    return h;
}

// The amount is added to the local position the target has when the tween starts, not when this is
// called.
TweenHandle Tween::MoveBy(GameObject& target, Vector3 delta, float seconds) {
    TweenHandle h;
    auto& s = ManagerOf(target).CreateOn(target, TweenManager::Kind::LocalPosition, nullptr, seconds, h);
    Put(s.goal, delta);
    s.relative = true;
    return h;
}

TweenHandle Tween::MoveTo(GameObject& target, Vector3 worldPosition, float seconds) {
    TweenHandle h;
    Put(ManagerOf(target).CreateOn(target, TweenManager::Kind::WorldPosition, nullptr, seconds, h).goal,
        worldPosition);
    return h;
}

TweenHandle Tween::LocalMoveTo(GameObject& target, Vector3 localPosition, float seconds) {
    TweenHandle h;
    Put(ManagerOf(target).CreateOn(target, TweenManager::Kind::LocalPosition, nullptr, seconds, h).goal,
        localPosition);
    return h;
}

TweenHandle Tween::LocalMoveX(GameObject& target, float localX, float seconds) {
    TweenHandle h;
    ManagerOf(target).CreateOn(target, TweenManager::Kind::LocalX, nullptr, seconds, h).goal[0] = localX;
    return h;
}

TweenHandle Tween::ScaleTo(GameObject& target, Vector3 localScale, float seconds) {
    TweenHandle h;
    Put(ManagerOf(target).CreateOn(target, TweenManager::Kind::LocalScale, nullptr, seconds, h).goal,
        localScale);
    return h;
}

TweenHandle Tween::ScaleTo(GameObject& target, float uniformScale, float seconds) {
    return ScaleTo(target, Vector3(uniformScale, uniformScale, uniformScale), seconds);
}

TweenHandle Tween::FadeTo(TextLabel& label, float alpha, float seconds) {
    return TweenManager::ValueTween(label, TweenManager::Kind::LabelAlpha, alpha, seconds);
}

TweenHandle Tween::FadeTo(Image& image, float alpha, float seconds) {
    return TweenManager::ValueTween(image, TweenManager::Kind::ImageAlpha, alpha, seconds);
}

TweenHandle Tween::FadeTo(SpriteRenderer& sprite, float alpha, float seconds) {
    return TweenManager::ValueTween(sprite, TweenManager::Kind::SpriteAlpha, alpha, seconds);
}

TweenHandle Tween::FadeTo(CanvasGroup& group, float alpha, float seconds) {
    return TweenManager::ValueTween(group, TweenManager::Kind::GroupAlpha, alpha, seconds);
}

TweenHandle Tween::ColorTo(TextLabel& label, Color color, float seconds) {
    return TweenManager::ColorTween(label, TweenManager::Kind::LabelColor, color, seconds);
}

TweenHandle Tween::ColorTo(Image& image, Color color, float seconds) {
    return TweenManager::ColorTween(image, TweenManager::Kind::ImageColor, color, seconds);
}

TweenHandle Tween::ColorTo(SpriteRenderer& sprite, Color color, float seconds) {
    return TweenManager::ColorTween(sprite, TweenManager::Kind::SpriteColor, color, seconds);
}

TweenHandle Tween::FillTo(Image& image, float fillAmount, float seconds) {
    return TweenManager::ValueTween(image, TweenManager::Kind::ImageFill, fillAmount, seconds);
}

TweenHandle Tween::ShakeCamera(Camera& camera, float seconds, float strength, int vibrato, float randomness,
                               bool fadeOut) {
    World* world = World::Current();
    // A shake is updated by the current world's manager, so a camera of another world is refused
    // with an empty handle.
    if (!world || &world->camera() != &camera) {
        Log::Error("[Tween] ShakeCamera() needs the camera of the running world");
        return {};
    }
    TweenHandle h;
    auto* s = &world->tweens().Create(world, TweenManager::Kind::Shake, {}, &camera, seconds, h);
    s->strength = strength;
    s->randomness = std::clamp(randomness, 0.0f, 180.0f);
    s->fadeOut = fadeOut;
    // `vibrato` counts legs per second: 10 over 0.5 s gives 5. The minimum of 2 leaves at least
    // one turn point between leaving rest and returning to it.
    const double shakes = std::max(0, vibrato) * static_cast<double>(std::max(0.0f, seconds));
    s->shakeSegments = std::max(2, static_cast<int>(std::lround(shakes)));
    return h;
}

// The target follows a curve through the points and begins at the first of them, not at its
// present position. Lengths are measured here once and only looked up while the tween plays.
TweenHandle Tween::PathMove(GameObject& target, const std::vector<Vector3>& worldPoints, float seconds) {
    if (worldPoints.empty()) {
        Log::Error("[Tween] PathMove() needs at least one point");
        return {};
    }
    TweenHandle h;
    auto* s = &ManagerOf(target).CreateOn(target, TweenManager::Kind::Path, nullptr, seconds, h);
    s->path.assign(worldPoints.begin(), worldPoints.end());
    s->pathLengths.clear();
    // The table opens with 0 and gains 24 entries per leg, so 3 points give 49. PathPoint relies
    // on this layout to find the leg from an index.
    s->pathLengths.push_back(0);
    float total = 0;
    for (size_t seg = 0; seg + 1 < s->path.size(); ++seg) {
        Vector3 last = s->path[seg];
        for (int k = 1; k <= kPathSamples; ++k) {
            // The last sample of a leg is the given point itself, so rounding in the curve does
            // not carry into the next leg.
            Vector3 next = k == kPathSamples ? s->path[seg + 1]
                                             : CatmullRom(s->path, seg, static_cast<float>(k) / kPathSamples);
            total += Vector3::Distance(last, next);
            s->pathLengths.push_back(total);
            last = next;
        }
    }
    return h;
}

// Tweens any value through two functions, for as long as `owner` lives. The getter is called once,
// when the tween starts, and the setter each time a value is applied.
TweenHandle Tween::To(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter,
                      float endValue, float seconds) {
    // Refused here because both are later called without a check for being empty.
    if (!getter || !setter) {
        Log::Error("[Tween] To() needs a getter and a setter");
        return {};
    }
    TweenHandle h;
    auto* s = &ManagerOf(owner).CreateOn(owner, TweenManager::Kind::Float, nullptr, seconds, h);
    s->getter = std::move(getter);
    s->setter = std::move(setter);
    s->goal[0] = endValue;
    return h;
}

}  // namespace nc
