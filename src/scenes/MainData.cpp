/*
 * Fills the plain value structs of the main screen from a DataReader, one function per area, with
 * the limits of each number beside its key. The out structs are written in place and problems stay
 * in the reader, so a caller tests data.ok() once after ReadMainData instead of after each value.
 * ReadMainData runs the area readers first and rejects unread keys last, because a key read after
 * that check would already count as unknown.
 */
#include "scenes/MainData.h"

#include <string>

#include "core/GameConstant.h"
#include "platform/BigInteger.h"

namespace nc {

namespace {

constexpr int64_t kMaxUnlockPrice = 2147483647;  // the upgrade entry holds the price as an int
// The potion price is part of the design's economy: the label and the charge are one value.
constexpr int kMaxPotionPriceGems = 1000;

// Drops the z part. The size test runs only while the reader is ok, so an earlier problem does not
// lead to a second one here; {1.2, 0} fails because both sides must be above 0.
Vector2 Size2(DataReader& data, const std::string& path) {
    const Vector3 v = data.Vec(path);
    if (data.ok() && (v.x <= 0 || v.y <= 0)) data.Fail(path, "is not a size above 0");
    return {v.x, v.y};
}

}  // namespace

void ReadHudData(DataReader& data, HudValues& out) {
    out.goldCounter = data.Vec("hud.goldCounter");
    out.gemCounter = data.Vec("hud.gemCounter");
    out.counterTextHeight = data.Float("hud.counterTextHeight", 0.1f, 1);
}

void ReadFieldData(DataReader& data, FieldValues& out) {
    out.background = data.ColorHex("camera.background");
    out.feverTapsBase = data.Int("chests.feverTapsBase", 1, 100000);
    out.gaugeColorA = data.ColorHex("chests.gaugeColorA");
    out.gaugeColorB = data.ColorHex("chests.gaugeColorB");
    out.size = data.Vec("chests.size");
    out.gaugeOffset = data.Vec("chests.gaugeOffset");
    out.gaugeWidth = data.Float("chests.gaugeWidth", 0.1f, 5);
    out.feverBeatSeconds = data.Float("chests.feverLook.beatSeconds", 0.2f, 5);
    out.feverHop = data.Float("chests.feverLook.hop", 0, 1);
    out.feverGlowSize = data.Float("chests.feverLook.glowSize", 0.5f, 4);
    const size_t n = data.ArraySize("chests.slots", GameConstant::CHEST_COUNT);
    // The list gets its full length before the loop, so entries that are not read still exist with
    // their zero defaults.
    out.slots.assign(GameConstant::CHEST_COUNT, ChestSlotValues{});
    for (size_t i = 0; i < n; ++i) {
        const std::string at = "chests.slots[" + std::to_string(i) + "]";
        ChestSlotValues& slot = out.slots[i];
        slot.type = data.Int(at + ".type", 0, 2);
        slot.level = data.Int(at + ".level", 0, GameConstant::MAX_CHEST_LV);
        slot.position = data.Vec(at + ".position");
        const std::string digits = data.Digits(at + ".unlockPrice");
        BigInteger price;
        // The price is compared as a BigInteger before it is narrowed: 2147483647 passes and
        // 2147483648 fails, so std::stoll and the cast to int only see digits that fit. Once the
        // reader has failed, both branches are skipped and the price stays 0.
        if (data.ok() && (!BigInteger::TryParse(digits, price) || price > BigInteger(kMaxUnlockPrice)))
            data.Fail(at + ".unlockPrice", "is above 2147483647, the highest price a chest can ask");
        else if (data.ok())
            slot.unlockPrice = static_cast<int>(std::stoll(digits));
    }
}

void ReadBoostData(DataReader& data, BoostValues& out) {
    out.row = data.Float("boosts.row", -5, 5);
    out.click10X = data.Float("boosts.click10", -3, 3);
    out.auto10X = data.Float("boosts.auto10", -3, 3);
    out.autoTapX = data.Float("boosts.autoTap", -3, 3);
    out.blitzX = data.Float("boosts.blitz", -3, 3);
    out.buttonSize = Size2(data, "boosts.buttonSize");
    out.priceGems = data.Int("boosts.priceGems", 1, kMaxPotionPriceGems);
}

void ReadWalletData(DataReader& data, WalletValues& out) {
    out.startingGems = data.Int("wallet.startingGems", 0, GameConstant::MAX_LIMIT_GEM);
}

void ReadMainData(DataReader& data, MainValues& out) {
    ReadHudData(data, out.hud);
    ReadFieldData(data, out.field);
    ReadBoostData(data, out.boosts);
    ReadWalletData(data, out.wallet);
    data.RejectUnread();
}

}  // namespace nc
