#include "devtools/SimulatedPlayer.h"

#include <algorithm>

#include "devtools/GreedyBuyer.h"
#include "economy/Click.h"
#include "field/Bird.h"
#include "field/MagicTaco.h"
#include "field/Npc.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/UIManager.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {

// The middle of an enemy's touch area.
Vector3 PressPoint(const GameObject& enemy) {
    Vector3 at = enemy.transform().position();
    if (const auto* area = enemy.GetComponent<Collider2D>()) {
        at.x += area->offset.x;
        at.y += area->offset.y;
    }
    at.z = 0;
    return at;
}

constexpr float kVisitorLookSeconds = 0.1f;
// How long the player leaves the taco alone after pressing it.
constexpr float kTacoPressSeconds = 30.0f;

}  // namespace

void SimulatedPlayer::Start() {
    // Its own generator, so that the player's aim does not shift the game's draws.
    _state = _seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    if (_state == 0) _state = 1;
    // The scene's own objects, found once: a search by name every frame would cost more than
    // the game's own work over a long run.
    if (GameObject* o = world().Find("Click")) _click = o->GetComponent<Click>();
    if (GameObject* o = world().Find("Button_Blitz")) _blitz = o->GetComponent<Button>();
    if (GameObject* o = world().Find("UI Manager")) _ui = o->GetComponent<UIManager>();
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
    if (_autoTap && _click && !_click->_isAutoTap) _click->AutoTap(true);
    if (_pressBlitz && _blitz && _blitz->IsInteractable()) _blitz->Click();
    if (_nextPress < _presses.size()) {
        _pressTimer += dt;
        if (_pressTimer >= 1.0f) {
            _pressTimer = 0;
            const std::string& name = _presses[_nextPress++];
            Button* button = nullptr;
            if (name == "back") {
                input.QueueKey(KeyCode::Escape);
            } else if (GameObject* o = world().Find(name); o && (button = o->GetComponent<Button>())) {
                if (button->IsInteractable())
                    button->Click();
                else
                    Log::Warning("[SimulatedPlayer] '" + name + "' cannot be pressed now");
            } else {
                Log::Warning("[SimulatedPlayer] no button named '" + name + "' on screen to press");
            }
        }
    }
    if (_down) {
        input.QueueRelease(0, cam.WorldToScreenPoint({_x, _y, 0}));
        _down = false;
        return;
    }
    // A few looks a second are enough to catch a visitor that takes seconds to cross.
    if (_tacoWait > 0) _tacoWait -= dt;
    if (_tapVisitors && (_visitorTimer += dt) >= kVisitorLookSeconds) {
        _visitorTimer = 0;
        if (AimAtVisitor(_x, _y)) {
            input.QueuePress(0, cam.WorldToScreenPoint({_x, _y, 0}));
            _down = true;
            ++_visitorTaps;
            return;
        }
    }
    // A player does not tap the field while a window covers it; a reward box (the offline
    // reward, a present) they take with its OK button, a second after it shows.
    if (_ui && !_ui->IsNoWindow()) {
        _boxTimer += dt;
        if (_boxTimer >= 1.0f) {
            _boxTimer = 0;
            PressRewardOk();
        }
        return;
    }
    _boxTimer = 0;
    _owed += _tapsPerSecond * dt;
    if (_owed < 1.0f) return;
    _owed -= 1.0f;
    if (_owed > 4.0f) _owed = 4.0f;  // a finger cannot catch up more than this
    // The share is drawn only when asked for, so that runs without it tap where they always did.
    if (_tapEnemies > 0 && NextUnit() < _tapEnemies && AimAtEnemy(_x, _y)) {
        ++_enemyTaps;
    } else {
        _x = _minX + (_maxX - _minX) * NextUnit();
        _y = _minY + (_maxY - _minY) * NextUnit();
    }
    input.QueuePress(0, cam.WorldToScreenPoint({_x, _y, 0}));
    _down = true;
    ++_taps;
}

bool SimulatedPlayer::OnScreen(Vector3 at) {
    const Camera& cam = world().camera();
    const Vector2 screen = cam.WorldToScreenPoint(at);
    return screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(cam.pixelWidth()) &&
           screen.y < static_cast<float>(cam.pixelHeight());
}

bool SimulatedPlayer::AimAtVisitor(float& x, float& y) {
    // Visitors are copies of their templates at the top of the scene.
    for (const auto& root : world().roots()) {
        GameObject& o = *root;
        if (!o.activeInHierarchy() || o.IsDestroyPending()) continue;
        const Bird* bird = o.GetComponent<Bird>();
        // By its component: "TacoManager" is named like a taco too.
        const bool taco = !bird && o.GetComponent<MagicTaco>() != nullptr;
        if (bird ? bird->state != Bird::kStateFlying : !taco) continue;
        const Vector3 at = PressPoint(o);
        if (!OnScreen(at)) continue;
        if (taco) {
            // Not through a window, where the press would be lost for the whole wait.
            if (_tacoWait > 0 || (_ui && !_ui->IsNoWindow())) continue;
            _tacoWait = kTacoPressSeconds;
        }
        x = at.x;
        y = at.y;
        return true;
    }
    return false;
}

bool SimulatedPlayer::AimAtEnemy(float& x, float& y) {
    world().FindGameObjectsWithTag("NPC", _enemies);
    // Only the walking ones on screen: a fallen enemy ignores taps until it goes back to its
    // pool, and one still coming in from an edge cannot be reached yet.
    size_t walking = 0;
    for (GameObject* o : _enemies) {
        const Npc* npc = o->GetComponent<Npc>();
        if (!npc || npc->state != Npc::kStateWalking) continue;
        if (!OnScreen(PressPoint(*o))) continue;
        _enemies[walking++] = o;
    }
    if (walking == 0) return false;
    const size_t pick = std::min(walking - 1, static_cast<size_t>(NextUnit() * static_cast<float>(walking)));
    const Vector3 at = PressPoint(*_enemies[pick]);
    x = at.x;
    y = at.y;
    return true;
}

void SimulatedPlayer::PressRewardOk() {
    // A bird's offer is the shopper's to choose when there is one; else the plain reward.
    if (_ui->_window_Reward_Gem && _ui->_window_Reward_Gem->activeSelf() &&
        !gameObject().GetComponent<GreedyBuyer>()) {
        for (Button* take : {_ui->_button_Reward_Gem, _ui->_button_Reward_Gold})
            if (take && take->IsInteractable()) {
                take->Click();
                return;
            }
    }
    for (GameObject* box : {_ui->_msgBox_LogIn, _ui->_msgBox_Present}) {
        if (!box || !box->activeInHierarchy()) continue;
        _buttons.clear();
        box->GetComponentsInChildren(_buttons);
        for (Button* b : _buttons)
            if (b->gameObject().name() == "Button_Ok" && b->IsInteractable()) {
                b->Click();
                return;
            }
    }
}

}  // namespace nc
