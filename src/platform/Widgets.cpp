/*
 * Turns colour mark-up into coloured runs and gives buttons, toggles, sliders and scroll views
 * their behaviour. Pointer events reach the first three through handlers, which act only if the
 * widget's own flag, its active state and the groups above it allow that. A scroll view instead
 * polls touches and the wheel in Update and moves its content's local position. Questions about
 * groups and scroll views are answered by walking from the object up through its parents.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Markup.h"
#include "platform/World.h"

namespace nc {

namespace detail {
void LogListenerFailure(const char* what) {
    Log::Error(std::string("[Widgets] a listener threw: ") + what);
}
}  // namespace detail

// --- rich text ----------------------------------------------------------------------

namespace {

using markup::EqualsIgnoreCase;
using markup::kCloseTag;
using markup::kOpenTag;
using markup::StartsWithIgnoreCase;

// Colours are packed with red in the top byte and alpha in the lowest: orange, 0xffa500ff, is red
// 255, green 165, blue 0, alpha 255.
struct NamedColour {
    std::string_view name;
    uint32_t rgba;
};
constexpr NamedColour kNamedColours[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

// The colour a tag value names, if any.
bool ParseColourValue(std::string_view value, Color& out) {
    value = markup::Unquoted(value);
    if (!value.empty() && value.front() == '#') {
        uint32_t rgba = 0;
        // A value with a leading '#' is settled here, good or bad, and never looked up among the
        // names.
        if (!markup::ParseHexColour(value, rgba)) return false;
        out = Color::FromRGBA(rgba);
        return true;
    }
    for (const NamedColour& c : kNamedColours) {
        if (EqualsIgnoreCase(value, c.name)) {
            out = Color::FromRGBA(c.rgba);
            return true;
        }
    }
    return false;
}

// Walks the mark-up and hands each stretch of text to emit with the tag colour in force (null:
// the label's own colour).
template <class Emit>
void ScanMarkup(std::string_view s, Emit&& emit) {
    // One entry for each open tag, so that closing a tag brings back the colour around it.
    struct Open {
        bool coloured;
        Color colour;
    };
    std::vector<Open> open;
    auto inForce = [&]() -> const Color* {
        // The pointer leads into the open vector and holds only until the next push or pop; emit
        // must not keep it.
        return open.empty() || !open.back().coloured ? nullptr : &open.back().colour;
    };
    size_t textStart = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            if (StartsWithIgnoreCase(s, i, kOpenTag)) {
                size_t valueStart = i + kOpenTag.size();
                // If another '<' comes before the '>', or the value is empty, this is no tag and
                // its characters stay in the text.
                size_t end = s.find_first_of("<>", valueStart);
                if (end != std::string_view::npos && s[end] == '>' && end > valueStart) {
                    // The text before the tag goes out before the push, while the outer colour is
                    // still in force.
                    emit(s.substr(textStart, i - textStart), inForce());
                    Open next{false, {}};
                    if (ParseColourValue(s.substr(valueStart, end - valueStart), next.colour))
                        next.coloured = true;
                    else if (!open.empty())
                        next = open.back();  // an unknown colour keeps the enclosing one
                    // Pushed even for an unknown colour, so that its closing tag removes this
                    // entry and not the enclosing one.
                    open.push_back(next);
                    i = textStart = end + 1;
                    continue;
                }
            } else if (!open.empty() && StartsWithIgnoreCase(s, i, kCloseTag)) {
                // Reached only while a tag is open; a stray closing tag stays in the text.
                emit(s.substr(textStart, i - textStart), inForce());
                open.pop_back();
                i = textStart = i + kCloseTag.size();
                continue;
            }
        }
        ++i;
    }
    // The rest of the text; a tag that was never closed colours it to the end.
    emit(s.substr(textStart), inForce());
}

}  // namespace

std::string TextLabel::PlainText(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    // Uses the same scan as ParseRichText, so both agree on which characters are text.
    ScanMarkup(markup, [&](std::string_view piece, const Color*) { out.append(piece); });
    return out;
}

std::vector<TextLabel::Run> TextLabel::ParseRichText(std::string_view markup, Color baseColor) {
    std::vector<Run> runs;
    ScanMarkup(markup, [&](std::string_view piece, const Color* tag) {
        if (piece.empty()) return;
        // The label's alpha scales the tag's, so a fading label fades its tagged words too: 1 in
        // the tag and 0.5 in the label give 0.5.
        Color c = tag ? Color(tag->r, tag->g, tag->b, tag->a * baseColor.a) : baseColor;
        // Neighbours of equal colour are joined into one run, for instance around a tag with an
        // unknown colour.
        if (!runs.empty() && runs.back().color == c)
            runs.back().text.append(piece);
        else
            runs.push_back({std::string(piece), c});
    });
    return runs;
}

// --- image ----------------------------------------------------------------------------

void Image::SetFillAmount(float amount) {
    // NaN counts as an empty fill.
    _fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

// --- interaction ----------------------------------------------------------------------

bool GroupsAllowInteraction(const GameObject& object) {
    // A single enabled group that is not interactable, on the object or anywhere above it, is
    // enough to block.
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    }
    return true;
}

float EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        // Nested groups multiply: 0.5 inside 0.4 gives 0.2. Each alpha is clamped first, so one
        // above 1 cannot undo another's fade.
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>())
            if (g->enabled()) alpha *= Clamp01(g->alpha);
    }
    return alpha;
}

UIRect* EnsureRect(GameObject& object, Vector2 size) {
    // An existing rectangle keeps its own size; the argument counts only for a new one.
    if (UIRect* r = object.GetComponent<UIRect>()) return r;
    UIRect* r = object.AddComponent<UIRect>();
    r->size = size;
    return r;
}

namespace {
bool WidgetInteractable(const Component& c, bool ownFlag) {
    return ownFlag && c.isActiveAndEnabled() && GroupsAllowInteraction(c.gameObject());
}
}  // namespace

// --- button ---------------------------------------------------------------------------

bool Button::IsInteractable() const {
    return WidgetInteractable(*this, interactable);
}

Color Button::currentColor() const {
    // Being disabled wins over being pressed.
    if (!IsInteractable()) return disabledColor;
    return _pressed ? pressedColor : normalColor;
}

void Button::Click() {
    // Tested here as well as for pointers, so a call from code cannot press a disabled button
    // either.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& e) {
    // A finger that scrolled a list was not meant to press what it began on.
    if (e.dragged && EnclosingScrollView(gameObject())) return;
    Click();
}

// --- scroll view ----------------------------------------------------------------------

const ScrollView* EnclosingScrollView(const GameObject& object) {
    // The object itself counts, and a disabled scroll view is passed over in favour of one further
    // out.
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (const ScrollView* s = o->GetComponent<ScrollView>(); s && s->enabled()) return s;
    return nullptr;
}

namespace {

// A null start gives false.
bool IsWithin(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->parentObject())
        if (o == &ancestor) return true;
    return false;
}

constexpr float kStopSpeed = 0.05f;  // world units a second below which coasting ends

}  // namespace

void ScrollView::Awake() {
    if (UIRect* rect = gameObject().GetComponent<UIRect>())
        rect->clipChildren = true;
    else
        Log::Warning("[ScrollView] " + gameObject().name() + " has no UIRect; it shows and clips nothing");
}

void ScrollView::OnEnable() {
    // A finger may have lifted while the view was disabled and not updating, so no old gesture is
    // carried over.
    _tracking = _dragging = false;
    _velocity = 0;
}

float ScrollView::maxOffset() const {
    const UIRect* rect = gameObject().GetComponent<UIRect>();
    const float viewport = rect ? rect->size.y : 0;
    // Content 10 high in a viewport of 4 scrolls by up to 6; content that fits does not scroll.
    // Both heights are taken before scaling.
    return std::max(0.0f, contentHeight - viewport);
}

void ScrollView::SetOffset(float offset) {
    _velocity = 0;
    _offset = offset;
    Apply();
}

void ScrollView::Apply() {
    // Clamped on each call, since the content height may have changed since the last one.
    _offset = std::clamp(_offset, 0.0f, maxOffset());
    if (!content) return;
    Vector3 p = content->transform().localPosition();
    // The content's y at the first call is the zero point. Later positions are computed from it,
    // so errors do not add up: base 1 and offset 2 give y 3.
    if (!_haveBase) {
        _baseY = p.y;
        _haveBase = true;
    }
    p.y = _baseY + _offset;
    content->transform().SetLocalPosition(p);
}

void ScrollView::Update(float dt) {
    Input& input = world().input();
    const Camera& camera = world().camera();
    const float scaleY = std::fabs(transform().lossyScale().y);
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        if (!_tracking) {
            // Only a press that began on something inside this view starts a gesture, which then
            // follows that one finger.
            if (t.phase != TouchPhase::Began || !IsWithin(input.PressedElement(t.fingerId), gameObject()))
                continue;
            _tracking = true;
            _dragging = false;
            _finger = t.fingerId;
            _pressPosition = t.position;
            _velocity = 0;
            continue;
        }
        if (t.fingerId != _finger) continue;
        if (t.phase == TouchPhase::Moved) {
            // Measured from where the finger went down, so a slow drag also gets past the
            // threshold in the end.
            if (!_dragging && (t.position - _pressPosition).Length() > Input::kDragThresholdPixels)
                _dragging = true;
            if (!_dragging || scaleY <= 0) continue;
            const float worldDy = camera.ScreenToWorldPoint(t.position).y -
                                  camera.ScreenToWorldPoint(t.position - t.deltaPosition).y;
            // Offsets are in the view's own units: 0.5 world units under a scale of 2 scroll by
            // 0.25.
            const float dy = worldDy / scaleY;
            _offset += dy;
            Apply();
            // A running average that evens out jerky frames: from rest, a steady 10 units a second
            // reads 4, then 6.4, then 7.84.
            if (dt > 0) _velocity = 0.6f * _velocity + 0.4f * (dy / dt);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // After a drag the velocity is left standing, and the coasting below takes it up.
            _tracking = false;
            if (!_dragging) _velocity = 0;
            _dragging = false;
        } else if (t.phase == TouchPhase::Stationary) {
            // A finger that rests before lifting leaves no speed, so the list stays put.
            _velocity = 0;
        }
    }
    // The wheel is ignored while a finger holds the list.
    if (!_tracking && input.wheelNotches() != 0 && IsWithin(input.WheelElement(), gameObject())) {
        _velocity = 0;
        _offset -= input.wheelNotches() * wheelStep;
        Apply();
    }
    if (_tracking || _velocity == 0 || dt <= 0) return;
    _offset += _velocity * dt;
    // The factor is the share of speed left after one second. Raising it to dt makes the slowdown
    // independent of frame rate: two frames of 0.1 s slow it as much as one of 0.2 s.
    _velocity *= std::pow(deceleration, dt);
    const float before = _offset;
    Apply();
    // Apply changes the offset only by clamping, so a difference means an end was reached and
    // coasting stops.
    if (_offset != before || std::fabs(_velocity) < kStopSpeed) _velocity = 0;
}

// --- toggle ---------------------------------------------------------------------------

bool Toggle::IsInteractable() const {
    return WidgetInteractable(*this, interactable);
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // Stored before the listeners run, so they read the new state, and one that sets the same
    // state again starts no loop.
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

// --- slider ---------------------------------------------------------------------------

bool Slider::IsInteractable() const {
    return WidgetInteractable(*this, interactable);
}

float Slider::Clamped(float v) const {
    // NaN fails both comparisons below and would be returned as it is.
    if (std::isnan(v)) return _min;
    return v < _min ? _min : (v > _max ? _max : v);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero. In 10..30 the value 15 gives 0.25.
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void Slider::SetRange(float minValue, float maxValue) {
    if (maxValue < minValue) std::swap(minValue, maxValue);
    _min = minValue;
    _max = maxValue;
    // Listeners hear of a new range only if it forces the value to move: 8 in a new range of 0..5
    // becomes 5.
    SetValue(_value);
}

void Slider::SetValue(float value) {
    float v = Clamped(value);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (v == _value) return;
    _value = v;
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamped(value);
}

void Slider::DragTo(const PointerEvent& e) {
    if (!IsInteractable()) return;
    const UIRect* rect = gameObject().GetComponent<UIRect>();
    if (!rect) return;
    Vector2 lo, hi;
    rect->GetWorldRect(lo, hi);
    // A rectangle without width would divide by zero below.
    if (hi.x <= lo.x) return;
    float t = Clamp01((e.worldPosition.x - lo.x) / (hi.x - lo.x));
    // The right end is set directly, since rounding in the formula could miss the maximum. In a
    // rectangle from x 2 to 6, a finger at 3 gives 25 of 0..100.
    SetValue(t >= 1 ? _max : _min + (_max - _min) * t);
}

}  // namespace nc
