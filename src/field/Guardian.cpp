/*
 * Runs a guardian that shoots the nearest enemy in range until its time on the field runs out. Two
 * repeating calls drive it while enabled: one picks the target that Update then fires at, the
 * other counts _showTime down and ends in Die. Position and remaining time are kept in the
 * preferences under keys built from _Id, so Save and Load need that id set first. The pointer
 * handlers either drag the guardian or pay a tap, depending on CanMove.
 */
#include "field/Guardian.h"

#include <algorithm>
#include <cstdio>

#include "core/PrefKeys.h"
#include "field/Bullet.h"
#include "field/FieldLinks.h"
#include "field/GuardianManager.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

// These names are the handles by which OnDisable cancels what OnEnable started, so both must use
// the same ones.
constexpr const char* kTargetCall = "UpdateTarget";
constexpr const char* kTimerCall = "Timer_ShowTime";
constexpr float kMuzzleRise = 0.2f;
constexpr float kIdleAfterSeconds = 0.5f;
constexpr float kDestroySeconds = 0.3f;
constexpr float kDieEffectRise = 0.3f;
constexpr float kEffectSeconds = 1.0f;

std::string Key(std::string_view family, int id) {
    return std::string(family) + std::to_string(id);
}

}  // namespace

// Hours appear only from 3600 s on: 3725 gives "01:02:05", while 125 gives "02:05".
std::string Guardian::TimeText(int seconds) {
    const int h = seconds / 3600;
    const int m = seconds / 60 - h * 60;
    const int s = seconds % 60;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    return text;
}

Vector2 Guardian::ClampToField(Vector2 p, float boundY) {
    const float x = std::clamp(p.x, kMinX, kMaxX);
    float y = p.y;
    // Unlike std::clamp, these branches stay defined even if the caller's boundY lies above kTopY.
    if (y > kTopY)
        y = kTopY;
    else if (y < boundY)
        y = boundY;
    return {x, y};
}

void Guardian::Awake() {
    _animator = gameObject().GetComponent<Animator>();
    if (Transform* t = transform().Find("Text_Timer"))
        _text_ShowTime = t->gameObject().GetComponent<TextLabel>();
    if (GameObject* o = world().Find("GuardianManager"))
        _guardianManager = o->GetComponent<GuardianManager>();
    if (GameObject* o = world().Find("Click")) _click = o->GetComponent<FieldWallet>();
}

void Guardian::OnEnable() {
    InvokeRepeating(kTimerCall, 0.0f, kTimerSeconds, [this] { Timer_ShowTime(); });
    InvokeRepeating(kTargetCall, 0.0f, kTargetSeconds, [this] { UpdateTarget(); });
}

void Guardian::OnDisable() {
    CancelInvoke(kTimerCall);
    CancelInvoke(kTargetCall);
    // Its routines stop with it: a pending return to idle is pending no more.
    _idlePending = false;
    _CO_Idle = {};
}

void Guardian::Save() {
    Log::Info("[Guardian] Save()");
    const Vector3 p = transform().position();
    Prefs::SetInt(Key(PrefKeys::Guardian_Type, _Id), _Type);
    Prefs::SetFloat(Key(PrefKeys::Guardian_PosX, _Id), p.x);
    Prefs::SetFloat(Key(PrefKeys::Guardian_PosY, _Id), p.y);
    Prefs::SetInt(Key(PrefKeys::Guardian_ShowTime, _Id), _showTime);
}

void Guardian::Load() {
    Log::Info("<Color=blue>[Guardian] Load()</Color>");
    const std::string x = Key(PrefKeys::Guardian_PosX, _Id);
    // The x key stands for the whole record: without it the guardian keeps its present position
    // and time.
    if (!Prefs::HasKey(x)) return;
    const float z = transform().position().z;
    transform().SetPosition({Prefs::GetFloat(x, 0.0f),
                             Prefs::GetFloat(Key(PrefKeys::Guardian_PosY, _Id), PrefDefaults::Guardian_PosY),
                             z});
    _showTime = Prefs::GetInt(Key(PrefKeys::Guardian_ShowTime, _Id), 0);
}

// --- targeting and firing ---------------------------------------------------------------------

void Guardian::UpdateTarget() {
    world().FindGameObjectsWithTag("NPC", _npcs);
    const Vector3 p = transform().position();
    GameObject* nearest = nullptr;
    float best = 0;
    for (GameObject* npc : _npcs) {
        const Vector3 d = npc->transform().position() - p;
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        // The first enemy is taken unconditionally, as best means nothing yet; among equally near
        // ones the first found stays.
        if (!nearest || squared < best) {
            nearest = npc;
            best = squared;
        }
    }
    // Both sides are squared, which spares the root. With a range of 3, an enemy 2 across and 2 up
    // counts, since 8 <= 9; one exactly at the range counts too.
    if (nearest && best <= _range * _range)
        _target = nearest;
    else
        _target.Reset();
}

void Guardian::Update(float deltaSeconds) {
    if (!_target) return;  // no target: the countdown waits
    if (_fireCountdown <= 0) {
        Shoot();
        // A rate of 2 means a shot every 0.5 s. A rate of zero or less would divide by zero or
        // fire each frame, so it falls back to one second.
        _fireCountdown = _fireRate > 0 ? 1.0f / _fireRate : 1.0f;
    }
    _fireCountdown -= deltaSeconds;
}

void Guardian::Shoot() {
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    if (!hub) return;
    const Vector3 at = transform().position() + Vector3{0, kMuzzleRise, 0};
    if (GameObject* o = hub->GetObjectFromPool(_bulletPool, at, transform().rotation()))
        if (auto* bullet = o->GetComponent<Bullet>()) {
            // The bullet gets its own reference, so it keeps chasing this enemy even when the
            // guardian switches to another.
            bullet->_target = _target;
            bullet->_damage = static_cast<float>(_Atk);
        }
    SetAnimation("Attack");
    // One return to idle is pending at a time, and later shots do not postpone it: with shots at 0
    // and 0.3 s the idle state comes at 0.5 s.
    if (!_idlePending) {
        _idlePending = true;
        _CO_Idle = StartCoroutine(CO_Idle());
    }
}

Routine Guardian::CO_Idle() {
    co_await WaitSeconds(kIdleAfterSeconds);
    SetAnimation("Idle");
    _idlePending = false;
    _CO_Idle = {};
}

void Guardian::SetAnimation(const char* state) {
    if (!_animator) return;
    // Both flags are cleared first so that just one is set afterwards; state must therefore be
    // "Idle" or "Attack".
    _animator->SetBool("Idle", false);
    _animator->SetBool("Attack", false);
    _animator->SetBool(state, true);
}

// --- time on the field ------------------------------------------------------------------------

void Guardian::Timer_ShowTime() {
    if (_dying) return;  // its last 0.3 s: it left once already
    // The time is shown before it is lowered, so a start value of 3 shows 3, 2 and 1, and the
    // fourth call ends in Die without showing 0.
    if (_showTime < 1) {
        Die();
        return;
    }
    if (_text_ShowTime) {
        _text_ShowTime->color = _showTime <= kRedSeconds ? kRed : Color::White();
        _text_ShowTime->text = TimeText(_showTime);
        if (LocalizationManager* loc = LocalizationManager::instance)
            _text_ShowTime->fontId = loc->GetFont_TextMesh();
    }
    _showTime = std::max(_showTime - 1, 0);
}

void Guardian::Die() {
    // The object lives on for kDestroySeconds while the timer keeps calling; this flag stops a
    // second death. The delay also leaves the transform readable for Save and the effect below.
    _dying = true;
    world().Destroy(&gameObject(), kDestroySeconds);
    Save();
    if (ObjectPoolHub* hub = ObjectPoolHub::instance)
        if (GameObject* fx = hub->GetObjectFromPool(
                "DieEffect", transform().position() + Vector3{0, kDieEffectRise, 0}, Quaternion::Identity()))
            hub->ReturnObjectToPool_Delayed(fx, kEffectSeconds);
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->die_02, true, 1.0f);
}

// --- the player's finger ----------------------------------------------------------------------

bool Guardian::CanMove() const {
    // Without a manager the guardian counts as movable, so it can be dragged and a press on it
    // pays nothing.
    return !_guardianManager || _guardianManager->_Is_GuardianMove != 0;
}

void Guardian::OnPointerDown(const PointerEvent& e) {
    // The opposite test to OnDrag's: a press pays only while guardians are fixed, so dragging one
    // never earns gold.
    if (world().input().IsPointerOverUI(e.fingerId) || CanMove()) return;
    if (_click) _click->OnClick_Gold();
}

void Guardian::OnDrag(const PointerEvent& e) {
    if (world().input().IsPointerOverUI(e.fingerId) || !CanMove()) return;
    const Vector3 point = world().camera().ScreenToWorldPoint(e.screenPosition);
    // Only x and y follow the finger, within the field; z is kept, so the drawing depth does not
    // change.
    const Vector2 at = ClampToField({point.x, point.y}, _Bound_PosY);
    transform().SetPosition({at.x, at.y, transform().position().z});
    transform().SetLocalScale({kDragScale, kDragScale, 1});
}

// Has no CanMove test, so a guardian enlarged by a drag shrinks back even if moving was switched
// off meanwhile.
void Guardian::OnPointerUp(const PointerEvent&) {
    transform().SetLocalScale({kRestScale, kRestScale, 1});
}

}  // namespace nc
