// On the pooled gold text of a tap: every time the pool hands the label out it starts opaque
// white again (the text fades its colour while shown).
//
// Fast tapping puts many numbers on one spot, so each is drawn a little aside from the tap, and
// only the newest few stand at once: the oldest of the others fade out early. Neither touches
// what a tap pays, and the scatter draws nothing from the game's random generator, so a seeded
// game plays as it did.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class TextLabel;

class ClickText : public ComponentOf<ClickText> {
public:
    Vector2 _scatter{0.3f, 0.16f};  // world units either side of the tap
    int _maxShown = 8;              // tap numbers standing at once, this one included
    float _retireSeconds = 0.12f;   // how fast an oldest number makes room

    void OnEnable() override;
    // Faded out early to make room; it no longer counts as standing.
    bool retiring() const { return _retiring; }

private:
    void Scatter(TextLabel& label);
    void MakeRoom();
    void Retire();

    uint32_t _uses = 0;
    bool _retiring = false;
};

}  // namespace nc
