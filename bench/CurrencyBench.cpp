// Label texts are rebuilt for the gold counter on every tap and for the window entries several
// times a second, so formatting an amount must stay cheap. Every benchmark here starts from the
// BigInteger the game holds, as the labels do.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/CurrencyConverter.h"
#include "platform/BigInteger.h"
#include "platform/Prefs.h"

namespace {

constexpr std::string_view kAmount30 = "123456789012345678901234567890";

// Installs a memory store with the given language for the benchmark's lifetime.
class LanguageScope {
public:
    explicit LanguageScope(std::string_view language) {
        _store.SetString("System_Language", language);
        nc::Prefs::Install(&_store);
    }
    ~LanguageScope() { nc::Prefs::Install(nullptr); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    nc::MemoryPrefStore _store;
};

std::string Full(const nc::BigInteger& amount) {
    return nc::CurrencyConverter::Instance().GetCurrencyString(amount.ToString());
}
std::string UiB(const nc::BigInteger& amount) {
    return nc::CurrencyConverter::Instance().GetCurrencyString_UI_B(amount.ToString());
}

// A fresh text for an amount whose digits are kept (a price shown again).
template <std::string (*Format)(const nc::BigInteger&)>
void RunFormat(benchmark::State& state, std::string_view language) {
    LanguageScope scope(language);
    const nc::BigInteger amount = nc::BigInteger::Parse(kAmount30);
    for (auto _ : state) {
        std::string text = Format(amount);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_GetCurrencyString_Korean_30digits(benchmark::State& state) {
    RunFormat<Full>(state, "Korean");
}
BENCHMARK(BM_GetCurrencyString_Korean_30digits);

void BM_GetCurrencyString_English_30(benchmark::State& state) {
    RunFormat<Full>(state, "English");
}
BENCHMARK(BM_GetCurrencyString_English_30);

void BM_UI_B_English_30(benchmark::State& state) {
    RunFormat<UiB>(state, "English");
}
BENCHMARK(BM_UI_B_English_30);

void BM_UI_B_Korean_30(benchmark::State& state) {
    RunFormat<UiB>(state, "Korean");
}
BENCHMARK(BM_UI_B_Korean_30);

// The gold counter: the purse changes by a tap, and its text goes into the label's own buffer.
void RunCounterAfterTap(benchmark::State& state, std::string_view language) {
    LanguageScope scope(language);
    const nc::CurrencyConverter& converter = nc::CurrencyConverter::Instance();
    nc::BigInteger purse = nc::BigInteger::Parse(kAmount30);
    const nc::BigInteger tap = nc::BigInteger::Parse("1234567890123");
    std::string label;
    for (auto _ : state) {
        purse += tap;
        label.clear();
        converter.AppendCurrencyString(label, purse.ToString());
        benchmark::DoNotOptimize(label.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_GoldCounter_AfterEachTap_Korean_30digits(benchmark::State& state) {
    RunCounterAfterTap(state, "Korean");
}
BENCHMARK(BM_GoldCounter_AfterEachTap_Korean_30digits);

void BM_GoldCounter_AfterEachTap_English_30digits(benchmark::State& state) {
    RunCounterAfterTap(state, "English");
}
BENCHMARK(BM_GoldCounter_AfterEachTap_English_30digits);

}  // namespace
