#include "progression/ShopTimeManager.h"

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
    } else if (!LocalDateTime::ParseIso8601(Prefs::GetString(key, ""))) {
        // A damaged stamp would count no time for ever and the stock would never refill again:
        // the clock restarts from now.
        Log::Warning("[ShopTimeManager] Update_MagicKey_ChargeTime() the stamp is unreadable; restamped");
        time.SaveCurrentTime(key);
    }

    double span = time.GetTimeSpan_Seconds(key);
    if (span < 0) {
        // The device clock went back past the stamp: counting from a stamp in the future would
        // hold the refills back until the clock caught up, so the clock restarts from now.
        Log::Warning(
            "[ShopTimeManager] Update_MagicKey_ChargeTime() the stamp lies in the future; restamped");
        time.SaveCurrentTime(key);
        span = 0;
    }
    int64_t e = _elapsedTime_Remain + static_cast<int64_t>(span);
    _elapsedTime = e;
    const int64_t period = GameConstant::MAX_SHOP_MAGIC_KEY_SUPPLY_SEC;
    if (e < period) return;

    while (e >= period) {
        e -= period;
        _elapsedTime = _elapsedTime_Remain = e;
        const int stock = record.MagicKey_LimitedSale();
        if (stock >= GameConstant::MAX_MAGIC_KEY_LIMITED_SALE) {
            _elapsedTime = _elapsedTime_Remain = 0;
            break;
        }
        record.SetMagicKey_LimitedSale(stock + kRefillKeys);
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
