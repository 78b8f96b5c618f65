// The saved game as it stood before a cloud record or an imported save replaced it, kept as
// cloud records so that a mistaken load can be undone. The newest comes first; only the last
// few are kept. The desktop keeps them as files in the data folder (FileRecordBackups); without
// an installed keeper they live in memory for the run.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nc {

class IRecordBackups {
public:
    static constexpr int kKept = 3;
    virtual ~IRecordBackups() = default;
    // Keeps `record` as the newest backup; the oldest beyond kKept is dropped. False (and why,
    // in error) when it could not be kept: the caller must not go on to replace the game.
    virtual bool Keep(std::string_view record, std::string& error) = 0;
    // The newest backup, or nullopt when there is none (or it cannot be read: said in error).
    virtual std::optional<std::string> Newest(std::string& error) const = 0;
    // Forgets the newest backup, so the one before it becomes the newest.
    virtual void DropNewest() = 0;
    // Where the newest backup is, for a message ("" when it has no place a player can open).
    virtual std::string NewestPlace() const { return {}; }
};

class RecordBackups {
public:
    static void Install(IRecordBackups* backups);  // not owned; nullptr uninstalls
    static IRecordBackups& Get();                  // the installed keeper, else one in memory
};

// Backups in memory, newest first.
class MemoryRecordBackups : public IRecordBackups {
public:
    bool Keep(std::string_view record, std::string& error) override;
    std::optional<std::string> Newest(std::string& error) const override;
    void DropNewest() override;

private:
    std::string _records[kKept];
    int _count = 0;
};

// Backups as files in a folder: "cloud-backup-1.txt" is the newest, the older move to -2 and
// -3, and the oldest is dropped. Each is written whole or not at all.
class FileRecordBackups : public IRecordBackups {
public:
    // A backup larger than this is not read back (the game's records are far smaller).
    static constexpr size_t kMaxBytes = 16 * 1024 * 1024;

    explicit FileRecordBackups(std::string folder) : _folder(std::move(folder)) {}
    // The file of the index-th newest backup, 1 to kKept.
    std::string PathOf(int index) const;

    bool Keep(std::string_view record, std::string& error) override;
    std::optional<std::string> Newest(std::string& error) const override;
    void DropNewest() override;
    std::string NewestPlace() const override { return PathOf(1); }

private:
    std::string _folder;
};

}  // namespace nc
