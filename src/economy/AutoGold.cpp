/*
 * Pays idle income by a coroutine that works out one second's gold, shows it and hands it to
 * _click, then waits a second. The amount is built in layers: the skills' gold, raised by the
 * collection's percent, then by the maps' percent, then multiplied while the boost runs. Start()
 * loads skills and maps before the first tick and registers a rebirth callback that stops the
 * ticking, so StartAutoTick() has to be called before gold flows again. Texts and particles are
 * borrowed from ObjectPoolHub and go back by a delayed return.
 */
#include "economy/AutoGold.h"

#include <cstdint>
#include <string>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "core/RebirthResets.h"
#include "economy/Click.h"
#include "economy/CollectionCounts.h"
#include "economy/CoolTimeState.h"
#include "economy/IdleIncomeSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

constexpr float kTickSeconds = 1.0f;
constexpr int kBoostFactor = 10;

// The floating text of a payment.
constexpr const char* kTextPool = "Prefab_Text_AutoClick";
constexpr Vector3 kTextAt{0, 3.6f, 0};
constexpr Vector3 kTextRise{0, 0.6f, 0};
constexpr float kTextRiseSeconds = 1.0f;
constexpr float kTextFadeDelay = 0.5f;
constexpr float kTextFadeSeconds = 0.5f;
// Counted from the start of the fade, which begins after kTextFadeDelay.
constexpr float kTextReturnAfterFadeStart = 1.0f;

// The particle of the ten-fold boost.
constexpr const char* kParticlePool = "Effect_FeverAuto";
constexpr Vector3 kParticleAt{0, 3.6f, 0};
constexpr float kParticleLinger = 1.0f;

}  // namespace

BigInteger AutoGold::GetGoldPerSec_Basic() const {
    BigInteger skills;
    for (const IncomeSkill* skill : _skillItems)
        if (skill) skills += skill->OwnedGoldPerSec();

    const int collectionPercent = _collectionWindow ? _collectionWindow->GetTotalGPS_Per() : 0;
    // Multiplies before dividing so that small percents are not lost: 250 gold at 15 percent is
    // 3750 / 100 = 37, giving 287, while 15 / 100 first would be 0.
    const BigInteger withCollection = skills + (skills * collectionPercent) / 100;

    // The percents add up as a 32-bit int, wrapping as such a sum does (without overflow in C++).
    uint32_t mapSum = 0;
    for (const IncomeMap* map : mapItems)
        if (map) mapSum += static_cast<uint32_t>(map->OwnedPercent());
    const int mapPercent = static_cast<int32_t>(mapSum);

    // The map percent works on the sum already raised by the collection, so the two compound: 1000
    // gold with 10 and 20 percent becomes 1100, then 1320, not 1300.
    return withCollection + (withCollection * mapPercent) / 100;
}

BigInteger AutoGold::GetGoldPerSec_SkillEffect() const {
    BigInteger gps = GetGoldPerSec_Basic();
    if (_coolTimeButton_Auto10 && _coolTimeButton_Auto10->IsCoolTime()) gps *= kBoostFactor;
    return gps;
}

void AutoGold::LoadData() {
    for (IncomeSkill* skill : _skillItems)
        if (skill) skill->LoadData();

    // Emptied first, or a second load would list each map twice and count its percent twice.
    mapItems.clear();
    if (_map_Folder) {
        for (const auto& child : _map_Folder->children()) {
            if (auto* map = child->GetComponent<IncomeMap>()) {
                mapItems.push_back(map);
            } else {
                Log::Warning("[AutoGold] LoadData() " + child->name() + " under " + _map_Folder->name() +
                             " is not a map background entry");
            }
        }
    }
    for (IncomeMap* map : mapItems) map->LoadData();
}

void AutoGold::Start() {
    LoadData();
    StartAutoTick();
    RebirthResets::Register("AutoGold", RebirthResets::Rank::AutoGold, *this, [this] {
        RebirthReset();
        StopAutoTick();
    });
}

void AutoGold::StartAutoTick() {
    // Already paying: a second routine would pay twice a second.
    if (world().scheduler().IsRunning(_tick)) return;
    _tick = StartCoroutine(AutoTick());
}

void AutoGold::StopAutoTick() {
    if (_tick) StopCoroutine(_tick);
    _tick = {};
}

void AutoGold::RebirthReset() {
    // Only the first skill is set back here. Its level goes to both the skill and the record, so
    // that the two agree.
    if (!_skillItems.empty() && _skillItems[0]) _skillItems[0]->SetLevel(1);
    GameRecord::Instance().SetSkill_Level_01(1);
    _isParticle = false;
    // Left pending, the old call would clear _isParticle in the middle of a later boost, and a
    // second particle would appear.
    CancelInvoke("StopParticle");  // the boost it waited for has ended with the run
}

void AutoGold::Update_UI() {
    Log::Info("[AutoGold] Update_UI()");
    Log::Info("[AutoGold] Update_GPS_Text()");
}

// Pays before it waits, and computes the amount anew each round, so a new level or a boost counts
// from the next tick on. With no gold there is neither text nor particle, but the loop goes on.
Routine AutoGold::AutoTick() {
    while (true) {
        const BigInteger gold = GetGoldPerSec_SkillEffect();
        if (gold > BigInteger(0)) {
            ShowGoldText(gold);
            ShowBoostParticle();
            if (_click) _click->AddGold(gold);
        }
        co_await WaitSeconds(kTickSeconds);
    }
}

void AutoGold::ShowGoldText(const BigInteger& gold) {
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    if (!hub) return;
    GameObject* text = hub->GetObjectFromPool(kTextPool, kTextAt, Quaternion::Identity());
    if (!text) return;
    // A copy taken back early (all copies return at a rebirth) may still carry its last moves.
    world().tweens().KillAll(text->handle());
    if (auto* label = text->GetComponent<TextLabel>()) {
        if (LocalizationManager* loc = LocalizationManager::instance) label->fontId = loc->GetFont_TextMesh();
        // The last use faded this pooled label to 0, so it must be made opaque again.
        label->color.a = 1;
        label->text = "+" + CurrencyConverter::Instance().GetCurrencyString(gold.ToString());
        Tween::FadeTo(*label, 0.0f, kTextFadeSeconds).SetDelay(kTextFadeDelay);
    } else {
        Log::Warning(std::string("[AutoGold] ") + kTextPool + " has no text label");
    }
    Tween::MoveBy(*text, kTextRise, kTextRiseSeconds).SetEase(Ease::Linear);
    // Returns 0.5 + 1.0 = 1.5 seconds after the payment, when both the fade and the rise have
    // ended at 1.0. With a payment each second, two texts can be out at once.
    hub->ReturnObjectToPool_Delayed(text, kTextFadeDelay + kTextReturnAfterFadeStart);
}

void AutoGold::ShowBoostParticle() {
    if (_isParticle || !_coolTimeButton_Auto10 || !_coolTimeButton_Auto10->IsCoolTime()) return;
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    if (!hub) return;
    const float boostSeconds = _coolTimeButton_Auto10->CoolTimeSeconds();
    _autoParticle = hub->GetObjectFromPool(kParticlePool, kParticleAt, Quaternion::Identity());
    if (GameObject* particle = _autoParticle.Get())
        hub->ReturnObjectToPool_Delayed(particle, boostSeconds + kParticleLinger);
    // Keeps the following ticks of the same boost from borrowing another particle. It is set even
    // if the pool gave none, so there is no new try until StopParticle() runs.
    _isParticle = true;
    Invoke("StopParticle", boostSeconds, [this] { StopParticle(); });
}

// Only reopens the way for the next boost's particle; the object itself goes back through the
// delayed return, kParticleLinger later.
void AutoGold::StopParticle() {
    _isParticle = false;
}

}  // namespace nc
