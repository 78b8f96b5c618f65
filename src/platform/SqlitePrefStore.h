// The preference store on a SQLite database file (one table of key, type, value).
//
// All keys are read into memory when the file opens; writes change memory and mark the key, and
// Save() writes the marked keys in one transaction, durable when it returns (WAL, synchronous
// FULL). The file is opened in defensive mode with untrusted schema. Only a file that opens and
// is not a database, fails its integrity check or holds schema objects that are not ours is
// damaged: it is moved aside (renamed with a time stamp, never deleted or overwritten) and the
// store starts empty. A file that cannot be opened (permissions, a read-only folder, held by
// another program) is left alone: the store reads it when it can and runs in memory only.
// Both are noted as problems (Problems()).
//
// Closing (the destructor) does not flush: when to write is the game's decision, made through
// Save(); whatever was not saved is dropped with the store.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nc {

class SqlitePrefStore final : public MemoryPrefStore {
public:
    // Opens (or creates) the database at path; the parent folder is created when missing.
    // Never null: a store that cannot reach its file runs in memory only (see Problems()).
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool Save() override;
    // Writes the database into a new file, checks it, and rotates it in as "<path>.backup-1",
    // the older ones moving to -2 and -3 (the oldest dropped): the last three good stores.
    bool Backup() override;

    // How many backups are kept beside the store.
    static constexpr int kBackups = 3;
    static std::string BackupPath(const std::string& path, int index);  // index 1 = newest
    // Puts the newest backup that passes the integrity check in place of the store at `path`
    // (no store may have it open). The store file that was there is moved aside first, bytes
    // kept. `said` tells what was done or why nothing was. False when no backup was good.
    static bool RestoreNewestBackup(const std::string& path, std::string& said);
    // The same on this open store: closes its file, restores, reopens and reloads memory.
    bool RestoreNewestBackup(std::string& said) override;
    const std::string& Path() const { return _path; }
    // The file a damaged store was moved to at open, or empty.
    const std::string& MovedAsidePath() const { return _movedAside; }
    // False when the store runs in memory only.
    bool Writable() const { return _db != nullptr; }

private:
    SqlitePrefStore() = default;
    void Touched(std::string_view key) override;
    void Cleared() override;

    enum class OpenResult { Ok, Damaged, Busy, Failed };
    // Opens _path, checks it and reads every row into memory; `why` explains a failure.
    OpenResult OpenAndLoad(std::string& why);
    OpenResult CheckShape(std::string& why);
    OpenResult CheckSchemaObjects(std::string& why);
    // Gives up on the file for this run (noting why) and keeps the game in memory, starting
    // from the file's keys when a read-only look at it succeeds.
    void RunInMemory(const std::string& why);
    bool LoadReadOnly();
    OpenResult LoadRows(std::string& why);
    void CloseDatabase();

    std::string _path;
    std::string _movedAside;
    sqlite3* _db = nullptr;
    std::set<std::string, std::less<>> _dirty;
    bool _clearAll = false;
    // Prepared once at open and kept for the life of the store, so a flush is only binds/steps.
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

// Where the store lives: the --data-dir flag, else $NINECHESTS_DATA_DIR, else
// $XDG_DATA_HOME/ninechests, else ~/.local/share/ninechests.
std::string ResolveDataDir(const std::string& flagValue);

}  // namespace nc
