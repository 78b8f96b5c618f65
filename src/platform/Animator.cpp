/*
 * Plays keyframed clips on an object and its children, driven by a state machine of named states,
 * triggers and bools. Build turns the authored data into a shared, constant controller in which
 * paths, states and parameters are plain indices. Each Animator binds to such a controller, keeps
 * its own parameter values and resolves the paths to live objects. LateUpdate then picks
 * transitions, advances the clip time, fires the events passed and writes the pose through Apply
 * and ApplyChannels. Release has to run before targets are bound again, because they hold the
 * values to be given back.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/Log.h"
#include "platform/Widgets.h"

namespace nc {

namespace {

// ApplyChannels relies on the order of these values: the two positions and the rotation index a
// three-element array from 0, the two scales are neighbours, and the colour channels come last, up
// to kChannels.
constexpr int kPositionX = static_cast<int>(AnimatedProperty::PositionX);
constexpr int kPositionY = static_cast<int>(AnimatedProperty::PositionY);
constexpr int kRotation = static_cast<int>(AnimatedProperty::Rotation);
constexpr int kScaleX = static_cast<int>(AnimatedProperty::ScaleX);
constexpr int kScaleY = static_cast<int>(AnimatedProperty::ScaleY);
constexpr int kColorR = static_cast<int>(AnimatedProperty::ColorR);

bool IsFinite(float v) {
    return std::isfinite(v);
}

// Needs at least one key, sorted by time. Outside the keys the first or last value holds. Between
// them, keys at 0 s (value 10) and 2 s (value 20) give 12.5 at 0.5 s when the ease returns its
// input unchanged.
float Evaluate(const std::vector<CurveKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    // The key before is at or before t and the one after is strictly later, so the division below
    // cannot be by zero, even where two keys share a time. At such a jump the later key's value
    // wins.
    const CurveKey& a = *(after - 1);
    const CurveKey& b = *after;
    return a.value + (b.value - a.value) * EaseValue(a.ease, (t - a.time) / (b.time - a.time));
}

// The last frame whose time has come; the first before any.
size_t FrameAt(const std::vector<SpriteKey>& frames, float t) {
    auto after = std::upper_bound(frames.begin(), frames.end(), t,
                                  [](float v, const SpriteKey& k) { return v < k.time; });
    // With frames at 0, 0.1 and 0.2, a time of 0.15 finds the third as the first later one, and so
    // gives index 1.
    return after == frames.begin() ? 0 : static_cast<size_t>(after - frames.begin()) - 1;
}

// Leaves out keys whose time is not a number, then sorts the rest by time (equal times keep
// their order: a jump).
template <class Key>
void CleanKeys(std::vector<Key>& keys, const std::string& where) {
    // A NaN compares false with everything, which would break the ordering that the sort and the
    // binary searches need. Infinite times are dropped as well.
    auto bad = std::remove_if(keys.begin(), keys.end(), [](const Key& k) { return !IsFinite(k.time); });
    if (bad != keys.end()) {
        Log::Warning("[Animator] " + where + ": left out " + std::to_string(keys.end() - bad) +
                     " key(s) without a valid time");
        keys.erase(bad, keys.end());
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

}  // namespace

// --- clip helpers ------------------------------------------------------------------------

AnimationClip AnimationClip::SpriteSequence(const std::vector<std::string>& frames, float framesPerSecond,
                                            bool loop, std::string path) {
    AnimationClip clip;
    clip.loop = loop;
    // Written as a negation so that NaN is caught together with zero and negative rates.
    if (!(framesPerSecond > 0)) framesPerSecond = 1;
    SpriteTrack track{std::move(path), {}};
    for (size_t i = 0; i < frames.size(); ++i)
        track.frames.push_back({static_cast<float>(i) / framesPerSecond, frames[i]});
    // One frame's time longer than the last start, so the last picture is shown as long as the
    // others: 4 frames at 8 per second start at 0, 0.125, 0.25 and 0.375, and the clip lasts 0.5
    // s.
    clip.length = static_cast<float>(frames.size()) / framesPerSecond;
    clip.sprites.push_back(std::move(track));
    return clip;
}

AnimationClip& AnimationClip::AddCurve(AnimatedProperty property, std::vector<CurveKey> keys,
                                       std::string path) {
    curves.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddScale(const std::vector<CurveKey>& keys, std::string path) {
    AddCurve(AnimatedProperty::ScaleX, keys, path);
    return AddCurve(AnimatedProperty::ScaleY, keys, std::move(path));
}

AnimationClip& AnimationClip::AddColor(const std::vector<ColorKey>& keys, std::string path) {
    // A colour has no track type of its own: it is split into four float curves that share the
    // times and eases of its keys.
    const AnimatedProperty channels[] = {AnimatedProperty::ColorR, AnimatedProperty::ColorG,
                                         AnimatedProperty::ColorB, AnimatedProperty::ColorA};
    for (int c = 0; c < 4; ++c) {
        std::vector<CurveKey> channel;
        for (const ColorKey& k : keys) {
            const float v[] = {k.color.r, k.color.g, k.color.b, k.color.a};
            channel.push_back({k.time, v[c], k.ease});
        }
        AddCurve(channels[c], std::move(channel), path);
    }
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    events.push_back({time, std::move(name)});
    return *this;
}

// --- building ------------------------------------------------------------------------------

int AnimatorController::TargetIndex(const std::string& path) {
    // The list is shared by the states of the controller, so one path has the same index in each
    // of them. Entries are only appended, which keeps indices already handed out valid.
    auto it = std::find(_targets.begin(), _targets.end(), path);
    if (it != _targets.end()) return static_cast<int>(it - _targets.begin());
    _targets.push_back(path);
    return static_cast<int>(_targets.size()) - 1;
}

// Finds a parameter for a condition, or adds it with a default of false if it was not declared.
// Returns -1 when the name already exists as the other kind, since a trigger is cleared on use and
// a bool is not.
int AnimatorController::UseParameter(const std::string& name, bool isTrigger) {
    int index = ParameterIndex(name);
    if (index < 0) {
        _parameters.push_back({name, isTrigger, false});
        return static_cast<int>(_parameters.size()) - 1;
    }
    if (_parameters[static_cast<size_t>(index)].isTrigger != isTrigger) return -1;
    return index;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works in passes: parameters, then states with their clips, then the data derived from the
// complete target list, then transitions. Broken entries are logged and left out, so the indices
// that remain can be used without further checks. The clips' keys are moved out of data, while
// state names and transitions stay there for the last pass.
std::shared_ptr<const AnimatorController> AnimatorController::Build(AnimatorControllerData data) {
    std::shared_ptr<AnimatorController> c(new AnimatorController);
    // Target 0 is the empty path, which BindTargets takes as the Animator's own object.
    c->_targets.push_back("");
    for (const AnimatorParameterData& p : data.parameters) {
        if (c->ParameterIndex(p.name) >= 0) {
            Log::Warning("[Animator] parameter " + Quoted(p.name) + " is declared twice; the first counts");
            continue;
        }
        c->_parameters.push_back({p.name, p.isTrigger, p.defaultBool});
    }

    for (AnimatorStateData& d : data.states) {
        if (c->StateIndex(d.name) >= 0) {
            Log::Error("[Animator] state " + Quoted(d.name) + " is given twice; the second is left out");
            continue;
        }
        State s;
        s.name = d.name;
        s.loop = d.clip.loop;
        // Zero is allowed and freezes the state's time; a negative or non-finite speed becomes 1.
        s.speed = IsFinite(d.speed) && d.speed >= 0 ? d.speed : 1;
        const std::string where = "state " + Quoted(d.name);
        float last = 0;
        for (AnimationCurve& curve : d.clip.curves) {
            CleanKeys(curve.keys, where);
            if (curve.keys.empty()) continue;
            last = std::max(last, curve.keys.back().time);
            s.curves.push_back({c->TargetIndex(curve.path), curve.property, std::move(curve.keys)});
        }
        for (SpriteTrack& track : d.clip.sprites) {
            CleanKeys(track.frames, where);
            if (track.frames.empty()) continue;
            last = std::max(last, track.frames.back().time);
            s.sprites.push_back({c->TargetIndex(track.path), std::move(track.frames)});
        }
        CleanKeys(d.clip.events, where);
        if (!d.clip.events.empty()) last = std::max(last, d.clip.events.back().time);
        // Without a usable length the clip ends at its last key or event: curve keys up to 0.8 s
        // and an event at 1.2 s give 1.2 s. The fallback starts from 0, so the clamp below has
        // valid bounds, and clamping keeps the events in order.
        s.length = IsFinite(d.clip.length) && d.clip.length > 0 ? d.clip.length : last;
        // An event outside the clip would never be passed: it fires at the nearer end.
        for (ClipEvent& e : d.clip.events) e.time = std::clamp(e.time, 0.0f, s.length);
        s.events = std::move(d.clip.events);
        c->_states.push_back(std::move(s));
    }
    // Waits until the states are all read, because each of them may add targets and the channel
    // masks need one entry per target of the whole controller. Bit n of a mask says that the state
    // drives the property with value n.
    for (State& s : c->_states) {
        s.channels.assign(c->_targets.size(), 0);
        for (const Curve& curve : s.curves)
            s.channels[static_cast<size_t>(curve.target)] |=
                static_cast<uint16_t>(1u << static_cast<int>(curve.property));
        // Two tracks on one target take turns every frame: no frame holds for long there.
        s.spritesOnly = s.curves.empty();
        for (size_t i = 0; i < s.sprites.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (s.sprites[i].target == s.sprites[j].target) s.spritesOnly = false;
    }

    // Turns names into indices, which is possible only now that later states exist too. A
    // transition with an unknown destination or a parameter of the wrong kind is dropped whole:
    // without one of its conditions it would fire too easily.
    auto resolve = [&](const std::vector<AnimatorTransition>& from, std::vector<Transition>& to,
                       const std::string& where) {
        for (const AnimatorTransition& t : from) {
            Transition r{c->StateIndex(t.to), {}, t.atClipEnd, t.canTransitionToSelf};
            if (r.to < 0) {
                Log::Error("[Animator] " + where + ": no state " + Quoted(t.to) +
                           "; the transition is left out");
                continue;
            }
            bool ok = true;
            for (const AnimatorCondition& cond : t.conditions) {
                int p = c->UseParameter(cond.parameter, cond.mode == AnimatorCondition::Mode::Trigger);
                if (p < 0) {
                    Log::Error("[Animator] " + where + ": " + Quoted(cond.parameter) +
                               " is used both as a trigger and as a bool; the transition is left out");
                    ok = false;
                    break;
                }
                r.conditions.push_back({cond.mode, p});
            }
            if (ok) to.push_back(std::move(r));
        }
    };
    resolve(data.anyState, c->_anyState, "any state");
    for (const AnimatorStateData& d : data.states) {
        int index = c->StateIndex(d.name);
        if (index >= 0 && c->_states[static_cast<size_t>(index)].transitions.empty())
            resolve(d.transitions, c->_states[static_cast<size_t>(index)].transitions,
                    "state " + Quoted(d.name));
    }

    if (!data.defaultState.empty()) {
        c->_defaultState = c->StateIndex(data.defaultState);
        if (c->_defaultState < 0) {
            Log::Error("[Animator] no default state " + Quoted(data.defaultState) +
                       "; the first state plays");
            // The index is set even if there are no states at all; Rebind and OnEnable check
            // stateCount before they enter it.
            c->_defaultState = 0;
        }
    }
    return c;
}

// --- the component ------------------------------------------------------------------------

Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      controller(other.controller),
      speed(other.speed),
      onEvent(other.onEvent) {}

// Returns a reference, so the case without a state needs a string that outlives the call.
const std::string& Animator::currentState() const {
    static const std::string none;
    return _bound && _state >= 0 ? _bound->StateName(_state) : none;
}

// Binding is lazy: a controller assigned from outside is noticed here, at the next call that needs
// it. False means there is no controller.
bool Animator::Bound() {
    if (!controller) return false;
    if (controller != _bound) Rebind();
    return true;
}

// The order matters. Release must see the old targets, as they hold the offsets and rest values to
// give back, and BindTargets wipes them. The parameters are sized for the new controller before
// Enter can lead to a transition check.
void Animator::Rebind() {
    Release();
    _bound = controller;
    ResetParameters();
    BindTargets();
    // Stays at -1 for a controller without states, and LateUpdate then does nothing.
    _state = -1;
    if (_bound && _bound->stateCount() > 0) Enter(_bound->_defaultState);
}

void Animator::ResetParameters() {
    Changed();
    _parameters.clear();
    if (!_bound) return;
    for (const auto& p : _bound->_parameters) _parameters.push_back(!p.isTrigger && p.defaultBool ? 1 : 0);
}

// Looks up the objects behind the controller's paths. Each target starts blank, so anything still
// driven must have been released before. A path that is not found leaves its target without a
// transform or sprite, and the writing code passes over it.
void Animator::BindTargets() {
    if (!_bound) {
        _targets.clear();
        return;
    }
    _targets.resize(_bound->_targets.size());
    for (size_t i = 0; i < _targets.size(); ++i) {
        const std::string& path = _bound->_targets[i];
        Target& t = _targets[i];
        t = Target{};
        GameObject* o = &gameObject();
        if (!path.empty()) {
            Transform* found = transform().Find(path);
            if (!found) {
                Log::Warning("[Animator] " + gameObject().name() + " has no child " + Quoted(path) +
                             "; what drives it is skipped");
                continue;
            }
            o = &found->gameObject();
        }
        // The pointers below are plain ones into the object. The handle is what tells whether that
        // object still exists, so it is asked before they are used.
        t.object = o->handle();
        t.transform = &o->transform();
        // A SpriteRenderer comes before an Image. With neither, the sprite and colour pointers
        // stay null and only the transform can be animated.
        if (auto* r = o->GetComponent<SpriteRenderer>()) {
            t.sprite = &r->sprite;
            t.color = &r->color;
        } else if (auto* image = o->GetComponent<Image>()) {
            t.sprite = &image->sprite;
            t.color = &image->color;
        }
    }
}

// Gives the index only if the name exists with the requested kind; otherwise it warns, naming the
// calling operation, and returns -1. It copes with there being no bound controller, which is why
// the setters ignore the result of Bound.
int Animator::Parameter(std::string_view name, bool trigger, const char* operation) const {
    int index = _bound ? _bound->ParameterIndex(name) : -1;
    if (index >= 0 && _bound->_parameters[static_cast<size_t>(index)].isTrigger == trigger) return index;
    Log::Warning(std::string("[Animator] ") + operation + "(): " + gameObject().name() + " has no " +
                 (trigger ? "trigger " : "bool ") + Quoted(name));
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    Bound();
    if (int p = Parameter(name, true, "SetTrigger"); p >= 0) {
        // Stays set until a transition that asks for it is taken, ResetTrigger is called or the
        // parameters are reset.
        _parameters[static_cast<size_t>(p)] = 1;
        Changed();
    }
}

void Animator::ResetTrigger(std::string_view name) {
    Bound();
    if (int p = Parameter(name, true, "ResetTrigger"); p >= 0) {
        _parameters[static_cast<size_t>(p)] = 0;
        Changed();
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    Bound();
    if (int p = Parameter(name, false, "SetBool"); p >= 0) {
        _parameters[static_cast<size_t>(p)] = value ? 1 : 0;
        Changed();
    }
}

bool Animator::GetBool(std::string_view name) const {
    if (controller != _bound) {  // not bound yet: the default
        int p = controller ? controller->ParameterIndex(name) : -1;
        return p >= 0 && controller->_parameters[static_cast<size_t>(p)].defaultBool;
    }
    int p = Parameter(name, false, "GetBool");
    return p >= 0 && _parameters[static_cast<size_t>(p)] != 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    // Setting a trigger binds the controller first, so before binding none can be set and the
    // answer is false without a warning.
    int p = controller == _bound ? Parameter(name, true, "IsTriggerSet") : -1;
    return p >= 0 && _parameters[static_cast<size_t>(p)] != 0;
}

// Jumps to a state without looking at conditions or clearing triggers. Naming the current state
// restarts it.
void Animator::Play(std::string_view state) {
    if (!Bound()) return;
    int index = _bound->StateIndex(state);
    if (index < 0) {
        Log::Warning("[Animator] Play(): " + gameObject().name() + " has no state " + Quoted(state));
        return;
    }
    Enter(index);
}

// Starts a state from time 0, also when it is the one already playing. _fresh lets events at time
// 0 fire, _stateChanged forces the sprites to be written, and the reset of _poseUntil stops Apply
// from skipping the new pose. The new generation tells a running FireEvents that its state is no
// longer current.
void Animator::Enter(int state) {
    _state = state;
    _time = 0;
    _fresh = true;
    _stateChanged = true;
    _held = false;
    _poseUntil = -std::numeric_limits<double>::infinity();
    Changed();
    ++_generation;
}

void Animator::OnEnable() {
    if (!controller) return;
    if (controller != _bound) {
        Rebind();
        return;
    }
    BindTargets();  // the children may have changed while it was off
    // Playback does not resume where it stopped: the default state starts over, with the
    // parameters OnDisable has put back to their defaults.
    if (_bound->stateCount() > 0) Enter(_bound->_defaultState);
}

// Gives the animated values back while the object is off. The new generation ends a FireEvents in
// progress if one of its callbacks did the disabling.
void Animator::OnDisable() {
    _held = false;
    Release();
    ResetParameters();
    ++_generation;
}

bool Animator::Allowed(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const bool on = _parameters[static_cast<size_t>(c.parameter)] != 0;
        // IfNot wants the value to be 0, the other modes want it set. For IfNot with a set value
        // the test reads true != false, so the transition is refused. An empty list of conditions
        // passes.
        if (on != (c.mode != AnimatorCondition::Mode::IfNot)) return false;
    }
    return true;
}

// Any-state transitions are tried first, then the state's own, each in list order, and the first
// that fits wins. canTransitionToSelf matters only for the any-state ones: without it, a condition
// that stays true would restart the state again and again.
const AnimatorController::Transition* Animator::FindTransition(bool clipEnded) const {
    for (const auto& t : _bound->_anyState) {
        if ((t.to == _state && !t.canTransitionToSelf) || (t.atClipEnd && !clipEnded)) continue;
        if (Allowed(t)) return &t;
    }
    for (const auto& t : _bound->_states[static_cast<size_t>(_state)].transitions)
        if ((!t.atClipEnd || clipEnded) && Allowed(t)) return &t;
    return nullptr;
}

const AnimatorController::Transition* Animator::NextTransition(bool clipEnded) {
    // There is one remembered "nothing found" for each of the two questions. It holds only until a
    // parameter or the state changes, so code that writes either has to go with a call to Changed.
    if (clipEnded ? _noTransitionAtEnd : _noTransition) return nullptr;
    const auto* t = FindTransition(clipEnded);
    if (!t) {
        // What is tried before the end is tried at the end too: none then means none before.
        _noTransition = true;
        if (clipEnded) _noTransitionAtEnd = true;
    }
    return t;
}

// Uses up the triggers this transition asked for; other triggers stay set for later. They are
// cleared before Enter, whose call to Changed then covers both changes.
void Animator::Take(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger) _parameters[static_cast<size_t>(c.parameter)] = 0;
    Enter(t.to);
}

// An exception from a callback ends here with a log entry, so one failing event does not cut off
// the rest of the update.
void Animator::Notify(const std::string& name) {
    try {
        onEvent(name);
    } catch (const std::exception& e) {
        Log::Error("[Animator] event " + Quoted(name) + " failed: " + e.what());
    } catch (...) {
        Log::Error("[Animator] event " + Quoted(name) + " failed");
    }
}

// Fires the events after from and up to and including to; from itself counts only for a fresh
// state, so adjoining steps do not fire an event twice. With a loop of 1 s and an event at 0.5, a
// step from 1.2 to 2.7 fires it at 1.5 and 2.5. False means a callback changed the state or
// switched the Animator off, and the caller must stop.
bool Animator::FireEvents(double from, double to, bool fresh) {
    const auto& s = _bound->_states[static_cast<size_t>(_state)];
    if (s.events.empty() || !onEvent) return true;
    // Also keeps s and the event being fired alive, as both are references into the controller.
    const std::shared_ptr<const AnimatorController> keep = _bound;  // a callback may replace it
    const uint32_t generation = _generation;
    const double length = s.length;
    const bool loops = s.loop && length > 0;
    // Each pass of the clip that the step reaches, and its events in time order.
    for (double pass = loops ? std::floor(from / length) : 0;; ++pass) {
        const double start = pass * length;
        if (start > to) break;
        for (const ClipEvent& e : s.events) {
            const double at = start + e.time;
            if (at > to) break;
            if (at > from || (fresh && at >= from)) {
                Notify(e.name);
                if (_generation != generation || !isActiveAndEnabled()) return false;
            }
        }
        if (!loops) break;
    }
    return true;
}

// Once per frame: at most one transition before time moves, then the step is played piece by
// piece, because the end of a clip can lead into another state with time left over. Each piece
// fires its events before the pose is written.
void Animator::LateUpdate(float deltaSeconds) {
    if (!Bound() || _state < 0) return;
    // The quick way out when no transition can be taken with the parameters as they are. A fresh
    // state is excluded, since its events at time 0 are still due.
    if (_noTransition && _noTransitionAtEnd && !_fresh) {
        if (_held) {
            Reapply();
            return;
        }
        const auto& s = _bound->_states[static_cast<size_t>(_state)];
        if (s.loop && (s.events.empty() || !onEvent)) {
            // A loop with nothing to fire and nowhere to go: only its time runs on.
            _time += std::max(0.0, static_cast<double>(deltaSeconds) * speed) * s.speed;
            Apply();
            return;
        }
    }
    int taken = 0;
    if (const auto* t = NextTransition(false)) {
        Take(*t);
        ++taken;
    }
    double step = std::max(0.0, static_cast<double>(deltaSeconds) * speed);
    while (true) {
        const auto& s = _bound->_states[static_cast<size_t>(_state)];
        const double length = s.length;
        const double from = _time, to = from + step * s.speed;
        // Taken and cleared before any event fires: a callback may call Play, which sets the flag
        // again for the new state.
        const bool fresh = _fresh;
        _fresh = false;
        // Where this pass of the clip ends: a one-shot at its length, a loop at the next wrap.
        double end = std::numeric_limits<double>::infinity();
        // A loop of 2 s at time 3.5 has its next wrap at (1 + 1) * 2 = 4. A loop without length
        // keeps the infinite end and so never reaches it.
        if (!s.loop)
            end = length;
        else if (length > 0)
            end = (std::floor(from / length) + 1) * length;
        if (to < end) {
            if (!FireEvents(from, to, fresh)) return;
            _time = to;
            break;
        }
        // On false nothing more is written in this frame; a state entered by the callback gets its
        // pose in the next LateUpdate.
        if (!FireEvents(from, end, fresh)) return;
        // The limit ends the frame when states lead into each other without using up time, such as
        // two clips of length 0 that each move on at their end.
        const auto* t = taken < kMaxTransitionsPerFrame ? NextTransition(true) : nullptr;
        // s still refers to the state being left. At speed 2, a step of 0.5 s from 0.4 reaches
        // 1.4; with the clip's end at 1, the 0.4 left over is worth 0.2 s for the next state.
        if (t) {
            Take(*t);
            ++taken;
            // What is left of the step plays in the new state, at its own speed.
            step = s.speed > 0 ? (to - end) / s.speed : 0;
            continue;
        }
        if (!s.loop) {
            // The next step then starts exactly at the end, and events there, already fired, do
            // not fire again.
            _time = length;  // holds the last pose
            Apply();
            _held = true;
            return;
        }
        // The wrap itself was covered by the call above, so this part starts after it. Further
        // wraps in the same step fire their events but are not checked for transitions.
        if (!FireEvents(end, to, false)) return;
        _time = to;
        break;
    }
    Apply();
}

// Writes the pose for the current time. The curve values are first gathered in the targets and
// then written one target at a time, so channels the previous state drove and this one does not
// are given back in the same pass.
void Animator::Apply() {
    if (_time < _poseUntil) return;  // the same frames as last time
    const auto& s = _bound->_states[static_cast<size_t>(_state)];
    double at = _time;
    // _time keeps growing over the loops and is folded into the clip only here: 5 s in a clip of 2
    // s reads the keys at 1 s.
    if (s.loop && s.length > 0) at = std::fmod(at, static_cast<double>(s.length));
    const float t = static_cast<float>(s.loop ? at : std::min(at, static_cast<double>(s.length)));
    for (size_t i = 0; i < _targets.size(); ++i) _targets[i].nextDriven = s.channels[i];
    for (const auto& curve : s.curves)
        _targets[static_cast<size_t>(curve.target)].next[static_cast<int>(curve.property)] =
            Evaluate(curve.keys, t);
    // A target neither driven now nor left driven has nothing to write.
    for (Target& target : _targets)
        if (target.nextDriven | target.driven) ApplyChannels(target);
    for (const auto& track : s.sprites) {
        Target& target = _targets[static_cast<size_t>(track.target)];
        if (!target.sprite || !target.object.Get()) continue;
        const int frame = static_cast<int>(FrameAt(track.frames, t));
        // The sprite is written only when its frame changes. After a change of state the same
        // index may mean another picture, so it is then written regardless.
        if (!_stateChanged && frame == target.spriteFrame) continue;
        target.spriteFrame = frame;
        *target.sprite = track.frames[static_cast<size_t>(frame)].sprite;  // reuses the string's room
    }
    _stateChanged = false;
    // The hold is a span of clip time, added to the unfolded _time. A state with curves gets minus
    // infinity, so its pose is computed on each call.
    _poseUntil = s.spritesOnly ? _time + SpritesHold(s, at) : -std::numeric_limits<double>::infinity();
}

// Tells how long the frames just shown stay right. With frames at 0, 0.1 and 0.2 and the clip at
// 0.02, that is 0.08 less the margin. A result below zero is harmless: the next Apply simply does
// the full work. If no live track changes any more, it is infinite.
double Animator::SpritesHold(const AnimatorController::State& s, double at) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const bool wraps = s.loop && s.length > 0;
    double until = inf;  // clip time at which the first track shows another frame
    for (const auto& track : s.sprites) {
        const Target& target = _targets[static_cast<size_t>(track.target)];
        if (!target.sprite || !target.object.Get()) continue;
        // spriteFrame belongs to this very track, because spritesOnly rules out two tracks on one
        // target and Apply has just set it.
        const size_t next = static_cast<size_t>(target.spriteFrame) + 1;
        double change = next < track.frames.size() ? track.frames[next].time : inf;
        // At the wrap the first frame returns, so a loop's last frame holds only until the clip's
        // end.
        if (wraps) change = std::min(change, static_cast<double>(s.length));
        until = std::min(until, change);
    }
    // Short of the change by far more than the clip time's rounding to a float, so the frames
    // shown before it are exactly those a full pass would pick.
    const double margin = 1e-3 + 1e-6 * static_cast<double>(s.length);
    return until - at - margin;
}

void Animator::Reapply() {
    // The same curve values again: offsets add nothing, scale and colour are written back.
    for (Target& target : _targets)
        if (target.driven) {
            // With both masks equal, a channel counts as driven before and now, so the rest values
            // are not taken anew from an animated scale or colour.
            target.nextDriven = target.driven;
            ApplyChannels(target);
        }
}

// Moves a target from the channels in driven to those in nextDriven. Position and rotation are
// added on top of what the object has, scale multiplies its rest value, and colour replaces it. A
// target whose object is gone is left alone.
void Animator::ApplyChannels(Target& target) {
    if (!target.transform || !target.object.Get()) return;
    const uint16_t next = target.nextDriven;
    auto driven = [&](int channel) { return (next >> channel) & 1u; };
    auto wasDriven = [&](int channel) { return (target.driven >> channel) & 1u; };

    // Offsets: take away the last one, add the new one.
    float delta[3];
    // Say the last offset was 5 and the new one is 8: 3 is added, so movement by other code in
    // between survives. A channel let go has a new offset of 0, which takes the whole 8 away
    // again.
    for (int c = kPositionX; c <= kRotation; ++c) {
        const float value = driven(c) ? target.next[c] : 0;
        delta[c] = value - target.applied[c];
        target.applied[c] = value;
    }
    Transform& tr = *target.transform;
    if (delta[kPositionX] != 0 || delta[kPositionY] != 0) {
        Vector3 p = tr.localPosition();
        tr.SetLocalPosition({p.x + delta[kPositionX], p.y + delta[kPositionY], p.z});
    }
    if (delta[kRotation] != 0) tr.SetLocalRotation({tr.localRotation().zDegrees + delta[kRotation]});

    // Scale and colour: remember the value when first taken, give it back when let go.
    if ((next | target.driven) & ((1u << kScaleX) | (1u << kScaleY))) {
        Vector3 scale = tr.localScale();
        float* axes[] = {&scale.x, &scale.y};
        for (int c = kScaleX; c <= kScaleY; ++c) {
            float& axis = *axes[c - kScaleX];
            if (driven(c)) {
                // Remembered only on the change from not driven to driven. When one state hands
                // the channel to the next, the old rest value stays; otherwise the animated scale
                // would be taken for the object's own. A rest of 2 with a curve value of 1.5 gives
                // 3, and 2 again once let go.
                if (!wasDriven(c)) target.rest[c] = axis;
                axis = target.rest[c] * target.next[c];
            } else if (wasDriven(c)) {
                axis = target.rest[c];
            }
        }
        tr.SetLocalScale(scale);
    }
    // The colour bits are the highest ones, so the shift leaves something exactly when one of them
    // is or was driven.
    if (target.color && ((next | target.driven) >> kColorR)) {
        float* channels[] = {&target.color->r, &target.color->g, &target.color->b, &target.color->a};
        for (int c = kColorR; c < kChannels; ++c) {
            float& v = *channels[c - kColorR];
            if (driven(c)) {
                if (!wasDriven(c)) target.rest[c] = v;
                v = target.next[c];
            } else if (wasDriven(c)) {
                v = target.rest[c];
            }
        }
    }
    // Comes last, because wasDriven reads the old mask throughout the steps above.
    target.driven = next;
}

// With nothing to be driven next, ApplyChannels takes the offsets away and restores scale and
// colour. The sprite keeps its last picture; the frame index of -1 matches no real frame, so the
// next one is written.
void Animator::Release() {
    for (Target& target : _targets) {
        target.nextDriven = 0;
        ApplyChannels(target);
        target.spriteFrame = -1;
    }
}

}  // namespace nc
