// The preference store on a SQLite database file (one table of key, type, value).
//
// All keys are read into memory when the file opens; writes change memory and mark the key, and
// Save() writes the marked keys in one transaction. A file that cannot be opened, is not a
// database, or fails its integrity check is moved aside (renamed with a time stamp, never
// deleted or overwritten) with a log line, and the store starts empty.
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
    // Returns null only when not even a fresh file can be created (logged); callers then run
    // on a memory store.
    static std::unique_ptr<SqlitePrefStore> Open(const std::string& path);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool Save() override;
    const std::string& Path() const { return _path; }
    // The file a damaged store was moved to at open, or empty.
    const std::string& MovedAsidePath() const { return _movedAside; }

private:
    SqlitePrefStore() = default;
    void Touched(std::string_view key) override;
    void Cleared() override;

    enum class OpenResult { Ok, Damaged, Busy, Failed };
    // Opens _path, checks it and reads every row into memory; `why` explains a failure.
    OpenResult OpenAndLoad(std::string& why);
    OpenResult CheckShape(std::string& why);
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
