#include "progression/ShopTimeManager.h"

#include <algorithm>
#include <cstdio>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "core/TimeManager.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace nc {

void ShopTimeManager::Awake() {
    if (Instance && Instance != this) Log::Warning("[ShopTimeManager] a second manager replaces the first");
    Instance = this;
}

void ShopTimeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ShopTimeManager::Start() {
    StartCoroutine(Corutine_MagicKey_ChargeTime());
}

Routine ShopTimeManager::Corutine_MagicKey_ChargeTime() {
    for (;;) {
        Update_MagicKey_ChargeTime();
        co_await WaitSeconds(kCheckSeconds);
        co_await NextFrame();
    }
}

void ShopTimeManager::Update_MagicKey_ChargeTime() {
    GameRecord& record = GameRecord::Instance();
    if (record.MagicKey_LimitedSale() >= GameConstant::MAX_MAGIC_KEY_LIMITED_SALE) return;

    Log::Info("<color=blue>[ShopTimeManager] Update_MagicKey_ChargeTime() enter </color>");
    TimeManager& time = TimeManager::Instance();
    const std::string_view key = PrefKeys::Shop_MagicKey_LastUpdateTime;
    if (!Prefs::HasKey(key)) {
        time.SaveCurrentTime(key);
    } else if (!LocalDateTime::ParseIso8601(Prefs::GetStringView(key, ""))) {
        // A damaged stamp would count no time for ever and the stock would never refill again:
        // the clock restarts from now.
        Log::Warning("[ShopTimeManager] Update_MagicKey_ChargeTime() the stamp is unreadable; restamped");
        time.SaveCurrentTime(key);
    }

    // The stamp is never written behind the latest time seen, so a clock set back and then right
    // refills nothing for the time it stood back; while it stands back, nothing refills.
    const double span = time.GetTimeSpan_Seconds(key);
    if (!(span >= 0)) return;
    // No span a stamp can hold is near the 64-bit limit; the bound also keeps NaN out.
    const int64_t seconds = static_cast<int64_t>(std::min(span, kMaxCountedSeconds));
    int64_t e = _elapsedTime_Remain + seconds;
    _elapsedTime = e;
    const int64_t period = GameConstant::MAX_SHOP_MAGIC_KEY_SUPPLY_SEC;
    if (e < period) return;

    // The refills in one step rather than one at a time: a stamp from long ago must not hold a
    // frame for millions of turns. The same result as refilling period by period: 10 keys a
    // period up to the maximum (never past it), and once the stock is full with a period left
    // over, the count starts again from 0.
    const int64_t stock = std::max(record.MagicKey_LimitedSale(), 0);
    const int64_t max = GameConstant::MAX_MAGIC_KEY_LIMITED_SALE;
    const int64_t refillsToFull = (max - stock + kRefillKeys - 1) / kRefillKeys;
    const int64_t periods = e / period;
    if (periods > refillsToFull) {
        _elapsedTime = _elapsedTime_Remain = 0;
        record.SetMagicKey_LimitedSale(static_cast<int>(max));
    } else {
        e -= periods * period;
        _elapsedTime = _elapsedTime_Remain = e;
        record.SetMagicKey_LimitedSale(static_cast<int>(std::min(stock + periods * kRefillKeys, max)));
    }
    time.SaveCurrentTime(key);
}

void ShopTimeManager::Check_UpdateTime(std::string_view key) {
    if (GameRecord::Instance().MagicKey_LimitedSale() >= GameConstant::MAX_MAGIC_KEY_LIMITED_SALE)
        TimeManager::Instance().SaveCurrentTime(key);
}

std::string ShopTimeManager::GetRemainTime_StringFormat() const {
    const int period = GameConstant::MAX_SHOP_MAGIC_KEY_SUPPLY_SEC;
    int r = period - static_cast<int>(static_cast<float>(_elapsedTime));
    if (r < 0) r = 0;
    if (r > period) r = period;
    const int minutes = (r % period) / 60;
    const int seconds = r % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

}  // namespace nc
