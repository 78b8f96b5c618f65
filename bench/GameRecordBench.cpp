// The game record's save on the real store: what a pause or a window closing costs after 300
// keys changed (the budget is 5 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SqlitePrefStore.h"

namespace {

void BM_GameRecordSave_300Keys(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("nc-bench-record-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto store = nc::SqlitePrefStore::Open((dir / "prefs.db").string());
    if (!store) {
        state.SkipWithError("could not open the store");
        return;
    }
    const bool logWasOn = nc::Log::IsEnabled();
    nc::Log::SetEnabled(false);  // as in a release build
    nc::Prefs::Install(store.get());

    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i) keys.push_back("Collection_Item" + std::to_string(i));
    nc::GameRecord& record = nc::GameRecord::Instance();
    for (const std::string& key : keys) nc::Prefs::SetInt(key, 0);
    record.Save();  // the rows exist before timing: a running game updates keys it already has

    int round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < keys.size(); ++i) nc::Prefs::SetInt(keys[i], round + static_cast<int>(i));
        record.Save();
    }

    nc::Prefs::Install(nullptr);
    store.reset();
    nc::Log::SetEnabled(logWasOn);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameRecordSave_300Keys)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
