// A stand-in player for the headless simulator: taps the field at random points a given number
// of times a second (a press in one frame, the release in the next, like a finger), and can keep
// auto tap running. It reaches the game only through touches and the wallet's own operations.
// It can also press named buttons one after another (a second apart), which opens windows for a
// look or a screenshot; the name "back" stands for the back key, and a press that presses
// nothing (no such button on screen, or one that cannot be pressed now) is a warning. It takes
// a reward box (the offline reward, a present) with its OK button, and does not tap the field
// under a window. A share of its taps can go to the enemies walking the field, pressed where
// they stand as a finger would. It can press every visitor (a bird in flight, a taco) once it
// is on screen, and takes a bird's plain reward when nobody shops for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace nc {

class Button;
class Click;
class UIManager;

class SimulatedPlayer : public ComponentOf<SimulatedPlayer> {
public:
    float _tapsPerSecond = 0;
    float _tapEnemies = 0;  // 0..1: the share of taps aimed at a live enemy while one walks
    bool _autoTap = false;
    bool _pressBlitz = false;   // press the blitz button whenever it is ready
    bool _tapVisitors = false;  // press each bird and taco on screen
    uint64_t _seed = 1;
    std::vector<std::string> _presses;  // buttons to press in order, the first after one second
    // The part of the field the taps land on (world units).
    float _minX = -2.6f, _maxX = 2.6f, _minY = -2.3f, _maxY = 2.55f;  // below the buttons at the top

    uint64_t taps() const { return _taps; }
    uint64_t enemyTaps() const { return _enemyTaps; }
    uint64_t visitorTaps() const { return _visitorTaps; }

    void Start() override;
    void Update(float deltaSeconds) override;

private:
    float NextUnit();
    void PressRewardOk();
    // A walking enemy, drawn at random, and where to press it; false when none walks.
    bool AimAtEnemy(float& x, float& y);
    // A visitor on screen not pressed yet, and where to press it; false when there is none.
    bool AimAtVisitor(float& x, float& y);
    bool OnScreen(Vector3 at);
    uint64_t _state = 0;
    float _owed = 0;
    bool _down = false;
    float _x = 0, _y = 0;
    uint64_t _taps = 0;
    uint64_t _enemyTaps = 0;
    std::vector<GameObject*> _enemies;  // reused by every search, so a tap allocates nothing
    // A taco stays after its press: the player comes back to it now and then, not every look.
    float _tacoWait = 0;
    uint64_t _visitorTaps = 0;
    float _visitorTimer = 0;
    Click* _click = nullptr;
    Button* _blitz = nullptr;
    UIManager* _ui = nullptr;
    std::vector<Button*> _buttons;
    float _boxTimer = 0;
    size_t _nextPress = 0;
    float _pressTimer = 0;
};

}  // namespace nc
