// Stored extremes, key by key for every key of the range table: the game loads them, plays a
// few seconds with every simulated player feature on (taps, auto tap, blitz, the greedy
// shopper), saves and quits; afterwards every key lies in its range, and a second start finds
// nothing to repair. Under the sanitizer build an overflow anywhere on the way stops the run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/KeyRanges.h"
#include "economy/Click.h"
#include "platform/BigInteger.h"
#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The values worth storing under a key of this range.
std::vector<PrefValue> Extremes(const KeyRange& range) {
    switch (range.kind) {
        case KeyKind::Int:
            return {kIntMin, kIntMax, static_cast<int>(std::max<int64_t>(range.min, kIntMin + 1) - 1),
                    static_cast<int>(std::min<int64_t>(range.max, kIntMax - 1) + 1), std::string("7")};
        case KeyKind::Float:
            return {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::nanf(""),
                    std::numeric_limits<float>::infinity(), 1};
        case KeyKind::Gold:
            return {std::string(KeyRanges::kGoldDigitLimit, '9'),
                    std::string(KeyRanges::kGoldDigitLimit + 1, '9'), std::string("-") + std::string(40, '9'),
                    std::string("1e9"), kIntMax};
        case KeyKind::Stamp:
            return {std::string("0000-01-01T00:00:00"), std::string("9999-12-31T23:59:59"),
                    std::string("yesterday"), kIntMin};
        case KeyKind::Text:
            return {std::string(""), std::string(10000, 'x'), kIntMin};
    }
    return {};
}

std::string Shown(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return std::to_string(*f);
    const std::string& s = std::get<std::string>(v);
    return s.size() > 24 ? std::to_string(s.size()) + " characters" : "\"" + s + "\"";
}

// Plays a few seconds on `store` and quits (which saves).
void PlayAndQuit(MemoryPrefStore& store) {
    HeadlessHost::Config config;
    config.store = &store;
    config.now = {2026, 5, 1, 8, 0, 0};
    HeadlessHost host(config);
    CommandLine flags;
    flags.extra["taps-per-second"] = "20";
    flags.extra["auto-tap"] = "";
    flags.extra["blitz"] = "";
    flags.extra["buy"] = "greedy";
    ASSERT_TRUE(OpenMainScene(host, &flags));
    host.RunFor(2);
    host.Quit();
}

int RangeWarnings(const LogCapture& log) {
    int n = 0;
    for (const LogCapture::Line& line : log.lines)
        if (line.level == LogLevel::Warning && line.text.find("[KeyRanges] ") == 0) ++n;
    return n;
}

TEST(StoredExtremes, EveryKeyOfTheRangeTableLoadsPlaysAndSavesWithinItsRange) {
    for (const KeyRange& range : KeyRanges::Table()) {
        std::vector<std::string> keys;
        if (range.count == 0) {
            keys.emplace_back(range.name);
        } else {
            keys.push_back(std::string(range.name) + "0");
            keys.push_back(std::string(range.name) + std::to_string(range.count - 1));
        }
        for (const std::string& key : keys) {
            for (const PrefValue& value : Extremes(range)) {
                SCOPED_TRACE(key + " = " + Shown(value));
                MemoryPrefStore store;
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, int>) store.SetInt(key, v);
                        if constexpr (std::is_same_v<V, float>) store.SetFloat(key, v);
                        if constexpr (std::is_same_v<V, std::string>) store.SetString(key, v);
                    },
                    value);
                {
                    LogCapture log;
                    PlayAndQuit(store);
                    const bool inRange =
                        KeyRanges::Check(key, value).action == KeyRanges::Verdict::Action::Keep;
                    EXPECT_EQ(RangeWarnings(log), inRange ? 0 : 1) << "one warning, at load";
                }
                for (const auto& [stored, v] : store.Entries())
                    EXPECT_EQ(KeyRanges::Check(stored, v).action, KeyRanges::Verdict::Action::Keep)
                        << stored << " = " << Shown(v) << " after the run";
                LogCapture again;
                PlayAndQuit(store);
                EXPECT_EQ(RangeWarnings(again), 0) << "repaired once";
            }
        }
    }
}

TEST(StoredExtremes, AllKeysAtTheirLimitsAtOnce) {
    // Every level, count and counter at the top of its range together: the products of levels
    // and counts are where the sums overflowed.
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "top" : "bottom");
        MemoryPrefStore store;
        for (const KeyRange& range : KeyRanges::Table()) {
            const int n = range.count == 0 ? 1 : range.count;
            for (int i = 0; i < n; ++i) {
                const std::string key =
                    range.count == 0 ? std::string(range.name) : std::string(range.name) + std::to_string(i);
                if (range.kind == KeyKind::Int)
                    store.SetInt(key, static_cast<int>(top ? range.max : range.min));
                if (range.kind == KeyKind::Float && range.outside == OutOfRange::Clamp)
                    store.SetFloat(key, static_cast<float>(top ? range.max : range.min));
                if (range.kind == KeyKind::Gold)
                    store.SetString(key, top ? std::string(KeyRanges::kGoldDigitLimit, '9') : "0");
                if (range.kind == KeyKind::Stamp && range.name != "LatestTimeSeen")
                    store.SetString(key, top ? "2026-05-01T07:00:00" : "0000-01-01T00:00:00");
            }
        }
        PlayAndQuit(store);
        for (const auto& [stored, v] : store.Entries())
            EXPECT_EQ(KeyRanges::Check(stored, v).action, KeyRanges::Verdict::Action::Keep)
                << stored << " = " << Shown(v) << " after the run";
    }
}

TEST(StoredExtremes, ABrokenWalletLoadsInItsRange) {
    // What a damaged save used to hand out: negative gems and gold, a gold skill a billion levels
    // up, gold of 300,000 digits.
    MemoryPrefStore store;
    store.SetInt("Gem", -5);
    store.SetString("Coin", "-500");
    HeadlessHost::Config config;
    config.store = &store;
    {
        HeadlessHost host(config);
        ASSERT_TRUE(OpenMainScene(host));
        EXPECT_EQ(host.Get<Click>("Click")->_gem, 0);
        EXPECT_EQ(host.Get<Click>("Click")->_bigInt_Gold, BigInteger(0));
    }
    store.SetInt("Skill_Level_01", 1000000000);
    store.SetString("Coin", std::string(300000, '9'));
    HeadlessHost host(config);
    ASSERT_TRUE(OpenMainScene(host));
    EXPECT_EQ(store.GetInt("Skill_Level_01", 0), KeyRanges::kGoldSkillLevelLimit);
    EXPECT_EQ(host.Get<Click>("Click")->_bigInt_Gold.DigitCount(), KeyRanges::kGoldDigitLimit);
}

}  // namespace
}  // namespace nc
