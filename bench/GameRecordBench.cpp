// The game record's save on the real store: what a pause, a window closing or an autosave costs
// after 300 keys changed. Every flush is durable (WAL synced at commit), so this is a commit of
// 300 rows plus an fdatasync of the log in the system's temporary folder ($TMPDIR). A folder in
// memory (tmpfs) syncs for free, so the benchmark refuses to time one; and a save that did not
// reach the file is no flush either, so each save is checked to have flushed once.
// BM_GameRecordSave_300Keys averages many saves per repetition; BM_DurableFlush_300Keys times
// each save on its own (one iteration a repetition) for the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <sys/vfs.h>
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

constexpr long kTmpfsMagic = 0x01021994;

bool InMemoryFolder(const std::filesystem::path& dir) {
    struct statfs info {};
    return ::statfs(dir.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic;
}

void BM_GameRecordSave_300Keys(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("nc-bench-record-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    if (InMemoryFolder(dir.parent_path())) {
        state.SkipWithError("the temporary folder is in memory: set TMPDIR to a folder on disk");
        return;
    }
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
    const uint64_t flushesBefore = store->FlushCount();
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < keys.size(); ++i) nc::Prefs::SetInt(keys[i], round + static_cast<int>(i));
        record.Save();
    }
    const bool everySaveFlushed = store->FlushCount() - flushesBefore == static_cast<uint64_t>(round);

    nc::Prefs::Install(nullptr);
    store.reset();
    nc::Log::SetEnabled(logWasOn);
    std::filesystem::remove_all(dir);
    if (!everySaveFlushed) state.SkipWithError("a save did not flush to the file");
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
