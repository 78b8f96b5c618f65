// The limited stock of magic keys in the shop refills by 10 every five minutes, up to 180, also
// while the game is closed: the clock is a time stamp in the game record, so the time away
// counts in full at the first check after the start. The check runs every second for the whole
// game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace nc {

class ShopTimeManager : public ComponentOf<ShopTimeManager> {
public:
    static inline ShopTimeManager* Instance = nullptr;
    static constexpr int kRefillKeys = 10;
    static constexpr float kCheckSeconds = 1.0f;
    // Seconds counted at most in one check: far more than a full refill needs.
    static constexpr double kMaxCountedSeconds = 1e12;

    int64_t _elapsedTime = 0;         // seconds counted toward the next refill, as of the last check
    int64_t _elapsedTime_Remain = 0;  // seconds carried over after the last refill

    // Refills the stock for the time passed since the stamp; keeps the part of five minutes left.
    void Update_MagicKey_ChargeTime();
    // A full stock starts its refill clock now: stamps the time under `key` when the stock is full.
    void Check_UpdateTime(std::string_view key);
    // Time to the next refill as "MM:SS".
    std::string GetRemainTime_StringFormat() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Corutine_MagicKey_ChargeTime();
};

}  // namespace nc
