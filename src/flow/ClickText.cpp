#include "flow/ClickText.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Every tap number standing, with the object it stands under: a few at a time, kept without a
// walk over the pool's siblings on every tap.
struct Standing {
    ObjectHandle parent, text;
};
std::vector<Standing>& StandingTexts() {
    static std::vector<Standing> list = [] {
        std::vector<Standing> v;
        v.reserve(64);
        return v;
    }();
    return list;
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
    const ObjectHandle mine = gameObject().handle(), under = parent->gameObject().handle();
    // The numbers standing, oldest first, as they were shown. Gone, hidden and retiring ones
    // leave the list (and this one, shown again, goes to its end).
    std::vector<Standing>& list = StandingTexts();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Standing& s) {
                                  const GameObject* o = s.text.Get();
                                  if (!o || s.text == mine || !o->activeInHierarchy()) return true;
                                  const ClickText* text = o->GetComponent<ClickText>();
                                  return !text || text->_retiring;
                              }),
               list.end());
    int excess = -(_maxShown - 1);
    for (const Standing& s : list) excess += s.parent == under ? 1 : 0;
    for (auto it = list.begin(); it != list.end() && excess > 0;) {
        if (!(it->parent == under)) {
            ++it;
            continue;
        }
        it->text.Get()->GetComponent<ClickText>()->Retire();
        it = list.erase(it);
        --excess;
    }
    list.push_back({under, mine});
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
