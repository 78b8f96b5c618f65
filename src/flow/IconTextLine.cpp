#include "flow/IconTextLine.h"

#include "platform/GameObject.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"

namespace nc {

namespace {

// Advance widths of Noto Sans in ems, by kind of character; a line is this many ems tall.
constexpr float kEmsPerLine = 1.0f / 1.362f;
constexpr float kDigit = 0.572f, kNarrow = 0.26f, kWide = 0.86f, kOther = 0.58f;

float Advance(unsigned char c) {
    if (c >= '0' && c <= '9') return kDigit;
    if (c == ',' || c == '.' || c == ' ' || c == ':' || c == '\'') return kNarrow;
    if (c == 'M' || c == 'W' || c == 'm' || c == 'w') return kWide;
    return kOther;
}

}  // namespace

float IconTextLine::EstimateWidth(std::string_view text, float lineHeight) {
    const std::string plain = TextLabel::PlainText(text);
    float ems = 0;
    for (unsigned char c : plain)
        if ((c & 0xC0) != 0x80) ems += Advance(c);  // one advance per character, not per byte
    return ems * kEmsPerLine * lineHeight;
}

void IconTextLine::OnEnable() {
    _haveLayout = false;
    Layout();
}

void IconTextLine::LateUpdate(float /*deltaSeconds*/) {
    // The text changes when the box is filled in, not every frame.
    if (label && (!_haveLayout || label->text != _laidOut)) Layout();
}

void IconTextLine::Layout() {
    if (!icon || !label) return;
    _laidOut = label->text;
    _haveLayout = true;
    const float iconWidth = icon->size.x;
    const float textWidth = EstimateWidth(label->text, label->fontSize);
    const float left = -(iconWidth + gap + textWidth) * 0.5f;
    Transform& iconAt = icon->transform();
    Vector3 p = iconAt.localPosition();
    p.x = left + iconWidth * 0.5f;
    iconAt.SetLocalPosition(p);
    // The label is left-aligned in its rectangle: its left edge is where the text starts.
    Transform& labelAt = label->transform();
    Vector3 q = labelAt.localPosition();
    const UIRect* rect = label->gameObject().GetComponent<UIRect>();
    const float labelWidth = rect ? rect->size.x : 0;
    q.x = left + iconWidth + gap + labelWidth * 0.5f;
    labelAt.SetLocalPosition(q);
}

}  // namespace nc
