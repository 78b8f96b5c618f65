/*
 * Keeps a short newest-first run of saved-game records, in an array or as numbered files, and
 * hands callers whichever keeper is installed. In both forms Keep moves the records one place
 * older and puts the new one first, Newest reads the first place, and DropNewest moves the rest
 * forward again. The installed keeper is a single pointer shared by the whole process and reached
 * through RecordBackups::Get.
 */
#include "platform/RecordBackups.h"

#include <filesystem>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace nc {

namespace {
IRecordBackups* g_backups = nullptr;
}  // namespace

bool MemoryRecordBackups::Keep(std::string_view record, std::string&) {
    // Goes from the oldest place down, so each record moves on before its place is overwritten:
    // with three kept, 1 goes to 2, then 0 to 1.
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

std::string FileRecordBackups::PathOf(int index) const {
    return _folder + "/cloud-backup-" + std::to_string(index) + ".txt";
}

bool FileRecordBackups::Keep(std::string_view record, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    // The new backup is on the disk before the old ones move: a failed write leaves them as
    // they were.
    const std::string incoming = _folder + "/cloud-backup-new.txt";
    if (!WriteFileAtomically(incoming, record, error)) return false;
    // Frees the last name before the others move up into it. On the first few backups there is no
    // such file, which remove does not treat as an error.
    std::filesystem::remove(PathOf(kKept), ec);
    for (int i = kKept - 1; i >= 1; --i) {
        // Fewer than kKept backups, or a gap in the numbers, is normal and is passed over.
        if (!std::filesystem::exists(PathOf(i), ec)) continue;
        std::filesystem::rename(PathOf(i), PathOf(i + 1), ec);
        if (ec) {
            error = "cannot move \"" + PathOf(i) + "\" aside: " + ec.message();
            std::filesystem::remove(incoming, ec);
            return false;
        }
    }
    std::filesystem::rename(incoming, PathOf(1), ec);
    if (ec) {
        error = "cannot replace \"" + PathOf(1) + "\": " + ec.message();
        return false;
    }
    return true;
}

std::optional<std::string> FileRecordBackups::Newest(std::string& error) const {
    std::string record;
    switch (ReadWholeFile(PathOf(1), kMaxBytes, record, error)) {
        case FileRead::Read:
            return record;
        case FileRead::Missing:
            return std::nullopt;
        case FileRead::Failed:
            // Only a failed read is logged; a missing file just means that there is no backup yet.
            Log::Warning("[RecordBackups] Newest() " + error);
            return std::nullopt;
    }
    return std::nullopt;
}

void FileRecordBackups::DropNewest() {
    std::error_code ec;
    std::filesystem::remove(PathOf(1), ec);
    // Goes upward, so each file moves into the name just vacated: 2 becomes 1, then 3 becomes 2.
    for (int i = 2; i <= kKept; ++i) {
        if (!std::filesystem::exists(PathOf(i), ec)) continue;
        std::filesystem::rename(PathOf(i), PathOf(i - 1), ec);
        if (ec) {
            Log::Warning("[RecordBackups] DropNewest() cannot move \"" + PathOf(i) + "\": " + ec.message());
            return;
        }
    }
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
