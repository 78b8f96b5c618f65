#include "flow/ClickText.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {

// The plastic number's reciprocals: successive points of this sequence spread evenly over the
// square, so neighbouring taps never land on one spot the way random draws sometimes do.
constexpr double kStepX = 0.7548776662466927;
constexpr double kStepY = 0.5698402909980532;

float Fraction(double v) {
    return static_cast<float>(v - std::floor(v));
}

}  // namespace

void ClickText::OnEnable() {
    _retiring = false;
    if (auto* label = gameObject().GetComponentInChildren<TextLabel>(true)) {
        label->color = Color::White();
        Scatter(*label);
    }
    MakeRoom();
}

void ClickText::Scatter(TextLabel& label) {
    // Each copy of the pool walks its own stretch of the sequence.
    const double n = static_cast<double>(gameObject().handle().index) * 97.0 + static_cast<double>(++_uses);
    const float fx = Fraction(0.5 + n * kStepX), fy = Fraction(0.5 + n * kStepY);
    label.drawOffset = {(fx * 2 - 1) * _scatter.x, (fy * 2 - 1) * _scatter.y};
}

void ClickText::MakeRoom() {
    Transform* parent = gameObject().transform().parent();
    if (!parent || _maxShown < 1) return;
    // Each number is put last among its siblings when shown, so the sibling order is their age.
    int standing = 0;
    const int count = parent->childCount();
    for (int i = 0; i < count; ++i) {
        const GameObject& other = parent->GetChild(i)->gameObject();
        if (&other == &gameObject() || !other.activeInHierarchy()) continue;
        if (const ClickText* text = other.GetComponent<ClickText>(); text && !text->_retiring) ++standing;
    }
    int excess = standing - (_maxShown - 1);
    for (int i = 0; i < count && excess > 0; ++i) {
        GameObject& other = parent->GetChild(i)->gameObject();
        if (&other == &gameObject() || !other.activeInHierarchy()) continue;
        if (ClickText* text = other.GetComponent<ClickText>(); text && !text->_retiring) {
            text->Retire();
            --excess;
        }
    }
}

void ClickText::Retire() {
    _retiring = true;
    TextLabel* label = gameObject().GetComponentInChildren<TextLabel>(true);
    if (!label) return;
    // Its own fade would start later from where this one left it: it goes, and the rise with it.
    TweenManager& tweens = world().tweens();
    tweens.KillAll(gameObject().handle());
    if (&label->gameObject() != &gameObject()) tweens.KillAll(label->gameObject().handle());
    Tween::FadeTo(*label, 0, _retireSeconds);
}

}  // namespace nc
