// The game record's save on the real store: what a pause, a window closing or an autosave costs
// after 300 keys changed. Every flush is durable (WAL synced at commit), so this is a commit of
// 300 rows plus an fdatasync of the log in the system's temporary folder.
// BM_GameRecordSave_300Keys averages many saves per repetition; BM_DurableFlush_300Keys times
// each save on its own (one iteration a repetition) for the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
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

double Percentile99(const std::vector<double>& v) {
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

void BM_DurableFlush_300Keys(benchmark::State& state) {
    BM_GameRecordSave_300Keys(state);
}
BENCHMARK(BM_DurableFlush_300Keys)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(300)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true);

}  // namespace
