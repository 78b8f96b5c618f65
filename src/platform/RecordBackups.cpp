#include "platform/RecordBackups.h"

namespace nc {

namespace {
IRecordBackups* g_backups = nullptr;
}  // namespace

bool MemoryRecordBackups::Keep(std::string_view record, std::string&) {
    for (int i = kKept - 1; i >= 1; --i) _records[i] = std::move(_records[i - 1]);
    _records[0].assign(record);
    if (_count < kKept) ++_count;
    return true;
}

std::optional<std::string> MemoryRecordBackups::Newest(std::string&) const {
    if (_count == 0) return std::nullopt;
    return _records[0];
}

void MemoryRecordBackups::DropNewest() {
    if (_count == 0) return;
    for (int i = 0; i + 1 < kKept; ++i) _records[i] = std::move(_records[i + 1]);
    _records[kKept - 1].clear();
    --_count;
}

void RecordBackups::Install(IRecordBackups* backups) {
    g_backups = backups;
}

IRecordBackups& RecordBackups::Get() {
    if (g_backups) return *g_backups;
    static MemoryRecordBackups memory;
    return memory;
}

}  // namespace nc
