// Label texts are rebuilt every frame for several counters, so formatting must stay cheap.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/CurrencyConverter.h"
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

std::string Full(std::string_view s) {
    return nc::CurrencyConverter::Instance().GetCurrencyString(s);
}
std::string UiB(std::string_view s) {
    return nc::CurrencyConverter::Instance().GetCurrencyString_UI_B(s);
}

template <std::string (*Format)(std::string_view)>
void RunFormat(benchmark::State& state, std::string_view language) {
    LanguageScope scope(language);
    for (auto _ : state) {
        std::string text = Format(kAmount30);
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

}  // namespace
