#include "devtools/SimulatedPlayer.h"

#include "economy/Click.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

void SimulatedPlayer::Start() {
    // Its own generator, so that the player's aim does not shift the game's draws.
    _state = _seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    if (_state == 0) _state = 1;
}

float SimulatedPlayer::NextUnit() {
    _state ^= _state << 13;
    _state ^= _state >> 7;
    _state ^= _state << 17;
    return static_cast<float>((_state >> 40) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void SimulatedPlayer::Update(float dt) {
    Input& input = world().input();
    Camera& cam = world().camera();
    if (_autoTap) {
        if (GameObject* o = world().Find("Click"))
            if (auto* click = o->GetComponent<Click>(); click && !click->_isAutoTap) click->AutoTap(true);
    }
    if (_pressBlitz) {
        if (GameObject* o = world().Find("Button_Blitz"))
            if (auto* button = o->GetComponent<Button>(); button && button->IsInteractable()) button->Click();
    }
    if (_nextPress < _presses.size()) {
        _pressTimer += dt;
        if (_pressTimer >= 1.0f) {
            _pressTimer = 0;
            const std::string& name = _presses[_nextPress++];
            Button* button = nullptr;
            if (name == "back") {
                input.QueueKey(KeyCode::Escape);
            } else if (GameObject* o = world().Find(name); o && (button = o->GetComponent<Button>())) {
                if (button->IsInteractable()) button->Click();
            } else {
                Log::Warning("[SimulatedPlayer] no button named '" + name + "' to press");
            }
        }
    }
    if (_down) {
        input.QueueRelease(0, cam.WorldToScreenPoint({_x, _y, 0}));
        _down = false;
        return;
    }
    _owed += _tapsPerSecond * dt;
    if (_owed < 1.0f) return;
    _owed -= 1.0f;
    if (_owed > 4.0f) _owed = 4.0f;  // a finger cannot catch up more than this
    _x = _minX + (_maxX - _minX) * NextUnit();
    _y = _minY + (_maxY - _minY) * NextUnit();
    input.QueuePress(0, cam.WorldToScreenPoint({_x, _y, 0}));
    _down = true;
    ++_taps;
}

}  // namespace nc
