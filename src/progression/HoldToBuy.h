// Press-and-hold buying, shared by the chest entries' buttons and the gold skill's button: a tap
// buys one step when the finger lifts; a hold buys its first step after half a second and then
// one more every tenth of a second (plus a frame) for as long as the finger stays down. Once the
// finger drags (it is scrolling the list) the hold ends and the release buys nothing; hiding or
// disabling the button ends it too.
#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace nc {

class HoldToBuy : public Component {
public:
    static constexpr float kFirstRepeatSeconds = 0.5f;
    static constexpr float kRepeatSeconds = 0.1f;

    // Set by code: steps bought by repetition during the current hold; 0 between holds.
    int _autoPressCount = 0;

    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

protected:
    // One step, bought through the entry's own operation (it pays only what it can).
    virtual void BuyOneStep() = 0;

private:
    Routine CO_AutoButton();
    void Stop();
    RoutineHandle _routine;
};

}  // namespace nc
