// The drawing model: what the scene shows, kept as plain data on components so that any backend
// can draw it (the desktop backend does; the headless one only keeps it, and tests read it).
//
// Field pictures are SpriteRenderers; texts are TextLabels (on the field or in the interface);
// the interface adds Image, Button, Toggle, Slider and ScrollView. Interface widgets are hit through the
// UIRect on the same object, which the scene builders add (EnsureRect helps); a widget without
// one never receives a touch. Group opacity and group blocking come from CanvasGroup (UIRect.h).
//
// Widgets react to touches only while they are interactable: their own flag set, the object
// active, and no enabled CanvasGroup with interactable off on the object or any parent.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UIRect.h"

namespace nc {

// Callbacks registered on a widget event. Invoking runs the callbacks registered when the
// invocation began, so a callback may add or remove callbacks (the change shows from the next
// invocation) or destroy the widget. A callback that throws is logged and the others still run.
template <class... Args>
class Listeners {
public:
    void AddListener(std::function<void(Args...)> call) {
        if (call) _calls.push_back(std::move(call));
    }
    void RemoveAllListeners() { _calls.clear(); }
    size_t size() const { return _calls.size(); }
    void Invoke(Args... args) const;

private:
    std::vector<std::function<void(Args...)>> _calls;
};

namespace detail {
void LogListenerFailure(const char* what);
}

template <class... Args>
void Listeners<Args...>::Invoke(Args... args) const {
    if (_calls.empty()) return;
    auto calls = _calls;  // a click is an event, not a frame: the copy is affordable
    for (auto& call : calls) {
        try {
            call(args...);
        } catch (const std::exception& e) {
            detail::LogListenerFailure(e.what());
        } catch (...) {
            detail::LogListenerFailure("unknown exception");
        }
    }
}

// A picture on the field.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    std::string sprite;  // asset id under assets/art, without extension
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws later (on top)
    Vector2 size{0, 0};    // world units before the transform's scale; 0: the sprite's own size
};

// A text, on the field (isWorldText) or in the interface.
//
// The text may carry colour mark-up: <color=NAME> or <color=#RRGGBB> / <color=#RRGGBBAA>, closed
// by </color>, nested as deep as wanted, tag names and colour names in any case, the value
// optionally quoted. It is the same grammar the log uses: a colour tag with a value we do not know
// still counts as a tag and keeps the enclosing colour; a </color> with nothing open, and any
// other tag, is shown as text. A coloured run keeps its tag's colour and takes the label's alpha
// times the tag's, so fading a label fades its coloured words with it.
class TextLabel : public ComponentOf<TextLabel> {
public:
    enum class Alignment { Left, Center, Right };

    // A stretch of text drawn in one colour.
    struct Run {
        std::string text;
        Color color;
        friend bool operator==(const Run& a, const Run& b) { return a.text == b.text && a.color == b.color; }
    };

    std::string text;
    Color color = Color::White();
    float fontSize = 0.5f;  // line height in world units
    Alignment alignment = Alignment::Center;
    std::string fontId;  // the font role the localization picks; empty: the default font
    bool isWorldText = false;
    int sortingOrder = 0;

    // Legibility over busy pictures (the text style table sets these): a ring around the glyphs
    // and a drop shadow, both as fractions of the em so they scale with the text, and a bold face.
    bool bold = false;
    float outlineWidth = 0;  // 0: no ring
    Color outlineColor{0, 0, 0, 0};
    Vector2 shadowOffset{0, 0};  // right and down
    Color shadowColor{0, 0, 0, 0};
    // With a box (UIRect) the text wraps at the box's width; a label that must stay on its lines
    // shrinks instead, down to minShrink of its size, when the wrapped text is taller than the box.
    bool autoShrink = false;
    float minShrink = 0.6f;
    // Where the text is drawn relative to its object, in world units: a scatter that does not
    // move the object itself (the floating tap numbers).
    Vector2 drawOffset{0, 0};

    // What the label shows, without mark-up.
    std::string plainText() const { return PlainText(text); }
    // What the label shows, as coloured runs.
    std::vector<Run> runs() const { return ParseRichText(text, color); }

    static std::string PlainText(std::string_view markup);
    // Adjacent stretches of equal colour are merged and empty ones left out.
    static std::vector<Run> ParseRichText(std::string_view markup, Color baseColor = Color::White());
};

// An interface picture, possibly partly filled (gauges, cool-down clocks).
class Image : public ComponentOf<Image> {
public:
    // Horizontal fills from the left, vertical from the bottom, radial clockwise from the top.
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    std::string sprite;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    bool preserveAspect = false;
    // At or above zero: the picture is opaque inside its rectangle shrunk by this many world units
    // on every side (a window's panel inside its rounded border). What it wholly hides there,
    // drawn before it, is not drawn at all, while the picture itself is drawn whole and opaque.
    float opaqueInset = -1;

    float fillAmount() const { return _fillAmount; }
    // Kept within 0..1; a value that is not a number (a 0/0 ratio) empties the picture.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1;
};

// A push button: calls its listeners when a touch that began on it ends on it.
class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    // Tints the backend applies to the button's image.
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Copied with the button by Instantiate, like its other scene values.
    Listeners<> onClick;

    // Whether a touch would work now (see the top of this file).
    bool IsInteractable() const;
    // Held down by a finger that is still over it.
    bool pressed() const { return _pressed; }
    Color currentColor() const;
    // A click as a touch would make it: calls the listeners only when interactable.
    void Click();

    bool ReceivesPointer() const override { return true; }
    void OnEnable() override { _pressed = false; }
    void OnDisable() override { _pressed = false; }
    void OnPointerDown(const PointerEvent&) override { _pressed = IsInteractable(); }
    void OnPointerUp(const PointerEvent&) override { _pressed = false; }
    void OnPointerExit(const PointerEvent&) override { _pressed = false; }
    void OnPointerClick(const PointerEvent& e) override;

private:
    bool _pressed = false;
};

// An on/off switch: a click flips it.
class Toggle : public ComponentOf<Toggle> {
public:
    bool interactable = true;
    Listeners<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Tells the listeners when the value changes.
    void SetIsOn(bool on);
    // For loading a saved setting: no listener hears it.
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }
    bool IsInteractable() const;

    bool ReceivesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;

private:
    bool _isOn = false;
};

// A value picked by dragging along the x extent of the slider's UIRect (left end = minValue).
class Slider : public ComponentOf<Slider> {
public:
    bool interactable = true;
    Listeners<float> onValueChanged;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    float value() const { return _value; }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    // Sets the range (the ends in either order) and pulls the value into it, telling the
    // listeners if that moved it.
    void SetRange(float minValue, float maxValue);
    // Kept within the range; listeners hear of changes only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    bool IsInteractable() const;

    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { DragTo(e); }
    void OnDrag(const PointerEvent& e) override { DragTo(e); }

private:
    void DragTo(const PointerEvent& e);
    float Clamped(float v) const;
    float _min = 0, _max = 1, _value = 0;
};

// A vertical list dragged by a finger. The object's UIRect is the viewport: it clips the
// children, which are drawn and touched only inside it. `content` is the child that moves; the
// list is `contentHeight` world units tall, its top at the viewport's top when the offset is 0.
// A press inside the viewport that moves past the drag threshold scrolls the list with the
// finger; let go, the list coasts and slows down, and it never leaves its ends. A mouse wheel
// over the list scrolls it too. A drag that
// scrolled does not click the button it began on (the button still hears the release, marked
// as dragged).
class ScrollView : public ComponentOf<ScrollView> {
public:
    GameObject* content = nullptr;
    float contentHeight = 0;
    float deceleration = 0.135f;  // speed kept after one second of coasting
    float wheelStep = 0.6f;       // world units a mouse-wheel notch scrolls

    float offset() const { return _offset; }
    // How far the list can scroll: 0 when it fits in the viewport.
    float maxOffset() const;
    // Jumps to an offset (kept between 0 and maxOffset) and stops any coasting.
    void SetOffset(float offset);
    bool dragging() const { return _dragging; }

    void Awake() override;
    void OnEnable() override;
    void Update(float deltaSeconds) override;

private:
    void Apply();
    float _offset = 0;
    float _velocity = 0;  // world units a second while coasting
    float _baseY = 0;     // the content's local y at offset 0
    bool _haveBase = false;
    bool _tracking = false, _dragging = false;
    int _finger = 0;
    Vector2 _pressPosition;
};

// The ScrollView on the object or a parent, if any.
const ScrollView* EnclosingScrollView(const GameObject& object);

// The object's UIRect, added with this size when it has none (an existing one is left as it is).
UIRect* EnsureRect(GameObject& object, Vector2 size);
// The product of the alphas of the enabled CanvasGroups on the object and its parents.
float EffectiveAlpha(const GameObject& object);
// False when an enabled CanvasGroup on the object or a parent has interactable off.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace nc
