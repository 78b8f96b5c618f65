// What a large gold amount costs: a frame of the main scene with the purse at the stored
// digit limit while the player taps, the gold counter's text for an unchanged amount, and the
// load of a damaged save's 300,000-digit gold.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScene.h"
#include "core/CurrencyConverter.h"
#include "core/KeyRanges.h"
#include "platform/BigInteger.h"
#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

// A 1000-digit amount just under the limit, so that taps keep changing it.
std::string LargeGold() {
    return "5" + std::string(nc::KeyRanges::kGoldDigitLimit - 1, '0');
}

void BM_MainSceneFrame_GoldAtDigitLimit(benchmark::State& state) {
    const bool logWasOn = nc::Log::IsEnabled();
    nc::Log::SetEnabled(false);
    {
        nc::HeadlessHost host;
        host.store().SetString("Coin", LargeGold());
        nc::CommandLine flags;
        flags.extra["taps-per-second"] = "10";
        if (!nc::bench::OpenMainScene(host, flags, state)) return;
        host.Step(120);
        const std::string before = host.store().GetString("Coin", "");
        for (auto _ : state) host.Step();
        host.world().SendApplicationQuit();
        state.counters["gold_changed"] = host.store().GetString("Coin", "") != before;
    }
    nc::Log::SetEnabled(logWasOn);
}
BENCHMARK(BM_MainSceneFrame_GoldAtDigitLimit)->Unit(benchmark::kMicrosecond);

void BM_GoldCounterText_Unchanged_1000digits(benchmark::State& state) {
    nc::MemoryPrefStore store;
    store.SetString("System_Language", "English");
    nc::Prefs::Install(&store);
    const nc::BigInteger gold = nc::BigInteger::Parse(LargeGold());
    for (auto _ : state) {
        std::string text = nc::CurrencyConverter::Instance().GetCurrencyString(gold.ToString());
        benchmark::DoNotOptimize(text);
    }
    nc::Prefs::Install(nullptr);
}
BENCHMARK(BM_GoldCounterText_Unchanged_1000digits)->Unit(benchmark::kMicrosecond);

void BM_GoldToString_Unchanged_1000digits(benchmark::State& state) {
    const nc::BigInteger gold = nc::BigInteger::Parse(LargeGold());
    for (auto _ : state) {
        const std::string& text = gold.ToString();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_GoldToString_Unchanged_1000digits)->Unit(benchmark::kMicrosecond);

void BM_GoldLoad_300000digits(benchmark::State& state) {
    const std::string stored(300000, '7');
    for (auto _ : state) {
        nc::BigInteger gold = nc::BigInteger::Parse(stored);
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_GoldLoad_300000digits)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same digits as the game loads them: the load check and the purse's parse, both with the
// digit limit.
void BM_GoldLoad_300000digits_WithLimit(benchmark::State& state) {
    const std::string stored(300000, '7');
    for (auto _ : state) {
        const nc::KeyRanges::Verdict verdict = nc::KeyRanges::Check("Coin", stored);
        nc::BigInteger gold = nc::BigInteger::Parse(stored, nc::KeyRanges::kGoldDigitLimit);
        benchmark::DoNotOptimize(verdict);
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_GoldLoad_300000digits_WithLimit)->Unit(benchmark::kMicrosecond)->Iterations(20);

// What every change of such a purse cost on screen before the digit limit stopped it at load.
void BM_GoldToString_300000digits(benchmark::State& state) {
    nc::BigInteger gold = nc::BigInteger::Parse(std::string(300000, '7'));
    for (auto _ : state) {
        gold += nc::BigInteger(1);
        std::string text = gold.ToString();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GoldToString_300000digits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
