// The animator: a small state machine of named states, each playing one clip, moved between
// states by triggers and bools that game code sets ("Attack", "Fever").
//
//     AnimatorControllerData data;
//     data.states.push_back({"Idle", AnimationClip::SpriteSequence({"guard/idle_0", "guard/idle_1"}, 4,
//     true)}); data.states.push_back({"Attack", attackClip, {{"Idle", {}, true}}});  // back when it ends
//     data.anyState.push_back({"Attack", {{AnimatorCondition::Mode::Trigger, "Attack"}}});
//     animator->controller = AnimatorController::Build(std::move(data));
//     ...
//     animator->SetTrigger("Attack");
//
// Clips are plain data that a scene builder or a data file fills; AnimatorController::Build
// checks and indexes them once (bad data is logged and left out), and many animators share the
// built controller. Playback allocates nothing.
//
// Time. The animator plays in LateUpdate on the frame time the world hands out (game time),
// scaled by `speed` and the state's speed, so a parameter set in Update or a routine shows in
// the same frame. A looping clip starts again at its length; a one-shot clip holds its last pose.
//
// Transitions. Each frame, first the any-state transitions and then the current state's are
// tried in order; the first whose conditions all hold is taken: the new state starts at time 0
// and the triggers it tested are used up. A transition with atClipEnd waits for the clip's end
// (for a looping clip, the end of a loop); the time left over in that frame plays on in the new
// state. Any-state transitions skip the current state unless canTransitionToSelf (a trigger that
// restarts an attack). A trigger stays set until a transition uses it or ResetTrigger clears it.
// At most kMaxTransitionsPerFrame transitions are taken in one frame.
//
// What a clip drives, on the animator's object or on a child named by a path ("Glow",
// "Body/Shadow"):
//   - sprites: the frame shown is the last key whose time has been reached (at a key's time,
//     that key's frame); before the first key, the first. The SpriteRenderer of the object,
//     else its Image. A sprite track leaves the last frame it showed when the state ends.
//   - position offset x, y (local units) and rotation (degrees): added to what the transform
//     holds, so code that moves the object (an enemy walking) keeps moving it; the offset is
//     taken away again when a state no longer drives it.
//   - scale x, y: factors of the scale the object had when the animator took the channel.
//   - colour r, g, b, a: the value itself, on the same renderer as sprites. Scale and colour go
//     back to what they were when a state no longer drives them.
// Curves interpolate between keys with the ease of the earlier key; before the first key they
// hold its value, after the last key the last value.
//
// Events. A clip event fires once each time playback passes its time: on the frame whose
// playback reaches it (an event at 0 on the state's first frame), once per loop for a looping
// clip, however many times a long frame passes it. The animator calls onEvent with the event's
// name; a callback that throws is logged. onEvent is copied with the component (like a button's
// listeners): a copy's owner sets its own in Awake.
//
// Cost. A frame costs only what can change: the transitions are tried again only after a
// parameter or the state changed (or at a clip end, for those waiting on it); a one-shot that
// holds its last pose only writes back the scale and colour it drives, in case other code changed
// them meanwhile; a state of sprite frames alone does nothing between its keys but count time;
// and only the targets that the state drives, or that an earlier state left driven, are visited.
//
// Disabling (an object going back to its pool) puts offsets, scale and colour back and returns
// the parameters to their defaults; enabling starts the default state, so a pooled enemy walks
// again. Targets are found when the animator is enabled or its controller changes (Rebind); a
// missing child is logged and skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace nc {

// --- clips: plain data -------------------------------------------------------------------

enum class AnimatedProperty : uint8_t {
    PositionX,
    PositionY,
    Rotation,
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    ColorA
};

struct CurveKey {
    float time = 0;  // seconds into the clip
    float value = 0;
    Ease ease = Ease::Linear;  // towards the next key
};

struct AnimationCurve {
    std::string path;  // the child driven; empty: the animator's own object
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<CurveKey> keys;
};

struct SpriteKey {
    float time = 0;
    std::string sprite;
};

struct SpriteTrack {
    std::string path;
    std::vector<SpriteKey> frames;
};

struct ClipEvent {
    float time = 0;
    std::string name;
};

struct ColorKey {
    float time = 0;
    Color color;
    Ease ease = Ease::Linear;
};

struct AnimationClip {
    // Seconds; 0 or less: the time of the last key or event.
    float length = 0;
    bool loop = false;
    std::vector<SpriteTrack> sprites;
    std::vector<AnimationCurve> curves;
    std::vector<ClipEvent> events;

    // Frames shown one after another at an even rate; the clip lasts all of them.
    static AnimationClip SpriteSequence(const std::vector<std::string>& frames, float framesPerSecond,
                                        bool loop, std::string path = {});
    AnimationClip& AddCurve(AnimatedProperty property, std::vector<CurveKey> keys, std::string path = {});
    // Both scale axes with the same keys.
    AnimationClip& AddScale(const std::vector<CurveKey>& keys, std::string path = {});
    // The four colour channels.
    AnimationClip& AddColor(const std::vector<ColorKey>& keys, std::string path = {});
    AnimationClip& AddEvent(float time, std::string name);
};

struct AnimatorCondition {
    enum class Mode : uint8_t { Trigger, If, IfNot };  // a set trigger; a bool true; a bool false
    Mode mode = Mode::Trigger;
    std::string parameter;
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions{};
    bool atClipEnd = false;
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateData {
    std::string name;
    AnimationClip clip{};
    std::vector<AnimatorTransition> transitions{};
    float speed = 1;
};

struct AnimatorParameterData {
    std::string name;
    bool isTrigger = true;
    bool defaultBool = false;
};

struct AnimatorControllerData {
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> anyState;
    // Parameters that conditions name are declared by that use; list others (and bool
    // defaults) here.
    std::vector<AnimatorParameterData> parameters;
    std::string defaultState;  // empty: the first state
};

// --- the built controller ----------------------------------------------------------------

class AnimatorController {
public:
    // Checks and indexes the data. Keys and events are put in time order; a key or event with a
    // time that is not a finite number, a transition to an unknown state and a parameter used
    // both as trigger and as bool are logged and left out. An empty controller plays nothing.
    static std::shared_ptr<const AnimatorController> Build(AnimatorControllerData data);

    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
    size_t stateCount() const { return _states.size(); }
    const std::string& StateName(int state) const { return _states[static_cast<size_t>(state)].name; }
    float ClipLength(int state) const { return _states[static_cast<size_t>(state)].length; }

private:
    friend class Animator;
    struct Condition {
        AnimatorCondition::Mode mode;
        int parameter;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        bool atClipEnd, canTransitionToSelf;
    };
    struct Curve {
        int target;
        AnimatedProperty property;
        std::vector<CurveKey> keys;
    };
    struct Sprites {
        int target;
        std::vector<SpriteKey> frames;
    };
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        float speed = 1;
        std::vector<Curve> curves;
        std::vector<Sprites> sprites;
        std::vector<ClipEvent> events;
        std::vector<Transition> transitions;
        std::vector<uint16_t> channels;  // per target: the channels the curves drive
        bool spritesOnly = false;        // no curves, one track to a target: frames only change at keys
    };
    struct Parameter {
        std::string name;
        bool isTrigger;
        bool defaultBool;
    };
    int TargetIndex(const std::string& path);
    int UseParameter(const std::string& name, bool isTrigger);

    std::vector<State> _states;
    std::vector<Transition> _anyState;
    std::vector<Parameter> _parameters;
    std::vector<std::string> _targets;  // child paths; "" is the animator's object
    int _defaultState = 0;
};

// --- the component -------------------------------------------------------------------------

class Animator : public ComponentOf<Animator> {
public:
    static constexpr int kMaxTransitionsPerFrame = 8;

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    std::function<void(const std::string& eventName)> onEvent;

    Animator() = default;
    // A copy takes the scene values (controller, speed, onEvent), not the playback.
    Animator(const Animator& other);

    // Unknown names are logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    // Starts the state at time 0 now (its clip shows at the next update).
    void Play(std::string_view state);
    // Call after replacing `controller` on an enabled animator.
    void Rebind();

    // The state playing, or "" without a controller.
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    // Seconds since the state started (scaled by the speeds).
    double stateTime() const { return _time; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float deltaSeconds) override;

private:
    static constexpr int kChannels = 9;
    struct Target {
        ObjectHandle object;
        Transform* transform = nullptr;
        std::string* sprite = nullptr;
        Color* color = nullptr;
        float applied[kChannels] = {};  // offsets added, or the value written
        float rest[kChannels] = {};     // scale and colour before the animator took them
        float next[kChannels] = {};
        uint16_t driven = 0;
        uint16_t nextDriven = 0;
        int spriteFrame = -1;  // the frame index shown by the current state's track
    };
    // Binds when the controller changed since the last bind; false without a controller.
    bool Bound();
    void BindTargets();
    void ResetParameters();
    void Enter(int state);
    const AnimatorController::Transition* FindTransition(bool clipEnded) const;
    // FindTransition, remembering a miss until a parameter or the state changes.
    const AnimatorController::Transition* NextTransition(bool clipEnded);
    // Parameters or the state changed: the transitions are worth trying again.
    void Changed() { _noTransition = _noTransitionAtEnd = false; }
    bool Allowed(const AnimatorController::Transition& t) const;
    void Take(const AnimatorController::Transition& t);
    // Fires the events passed after `from` (or at it, when fresh) up to `to`; false when a
    // callback changed the state or switched the animator off.
    bool FireEvents(double from, double to, bool fresh);
    void Notify(const std::string& name);
    void Apply();
    // The held pose again: only scale and colour, which other code may have written over.
    void Reapply();
    void ApplyChannels(Target& target);
    // How much longer than now the sprite frames just shown stay as they are (at: the clip time).
    double SpritesHold(const AnimatorController::State& s, double at) const;
    void Release();
    // The parameter's slot, or -1 (logged) when the controller has no such trigger or bool.
    int Parameter(std::string_view name, bool trigger, const char* operation) const;

    std::shared_ptr<const AnimatorController> _bound;  // what the targets and parameters are for
    std::vector<Target> _targets;
    std::vector<uint8_t> _parameters;  // a trigger set, or a bool's value
    int _state = -1;
    double _time = 0;
    bool _fresh = true;               // the state has not played a frame yet
    bool _stateChanged = true;        // sprites are set afresh at the next pose
    bool _held = false;               // a one-shot at its end, its last pose applied
    double _poseUntil = 0;            // state time before which the pose is the one applied
    bool _noTransition = false;       // none can be taken before the clip ends...
    bool _noTransitionAtEnd = false;  // ...nor at its end, until Changed()
    uint32_t _generation = 0;         // counts state changes and switch-offs, for event callbacks
};

}  // namespace nc
