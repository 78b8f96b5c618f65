#include "progression/HoldToBuy.h"

#include "platform/Input.h"

namespace nc {

void HoldToBuy::OnPointerDown(const PointerEvent&) {
    Stop();
    _routine = StartCoroutine(CO_AutoButton());
}

void HoldToBuy::OnDrag(const PointerEvent& e) {
    // The finger is scrolling the list: the hold ends here, and the release buys nothing.
    if (!e.dragged || !_routine) return;
    StopCoroutine(_routine);
    _routine = {};
}

void HoldToBuy::OnPointerUp(const PointerEvent& e) {
    if (_autoPressCount == 0 && !e.dragged) BuyOneStep();
    Stop();
}

void HoldToBuy::OnDisable() {
    Stop();
}

void HoldToBuy::Stop() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
    _autoPressCount = 0;
}

Routine HoldToBuy::CO_AutoButton() {
    while (true) {
        co_await WaitSeconds(_autoPressCount == 0 ? kFirstRepeatSeconds : kRepeatSeconds);
        BuyOneStep();
        ++_autoPressCount;
        co_await NextFrame();
    }
}

}  // namespace nc
