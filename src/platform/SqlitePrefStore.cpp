/*
 * Keeps preferences in memory and mirrors them to a SQLite table. Open() runs OpenAndLoad(), which
 * opens, checks and reads the file; a damaged file is renamed and the same steps run once more on
 * a fresh one, while other failures end in RunInMemory() with _db left null. Touched() and
 * Cleared() then record in _dirty and _clearAll what the file still lacks, and Save() writes it in
 * one transaction. Backup() copies the database as last saved, and RestoreNewestBackup() puts the
 * newest good copy back in its place.
 */
#include "platform/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/LocalTime.h"
#include "platform/Log.h"

namespace nc {
namespace {

namespace fs = std::filesystem;

// Type codes of the "type" column; they follow the order of PrefValue's alternatives.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Long enough to ride out a checkpoint of another connection, short enough that a store held
// by a second running game fails a flush quickly instead of freezing a frame for long.
constexpr int kBusyTimeoutMs = 200;

// SQLite appends these to the full database name for its write-ahead log, shared-memory index and
// rollback journal. They belong to one database, so they have to travel with it under the same new
// name.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

// For messages only: quotes inside the text are not escaped.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Folds ASCII letters only, whatever the locale. SQLite reports column names and types as they
// were written, so "text" and "TEXT" have to compare equal in CheckShape().
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The view points into SQLite's own buffer and dies with the next step, reset or finalize, so
// callers copy what they keep. The text is fetched before the byte count because fetching may
// convert the value and change its length. NULL gives an empty view.
std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

// Runs a statement to completion, then readies it for the next use. Returns the step's code.
int StepOnce(sqlite3_stmt* stmt) {
    // The code is kept before the reset. The reset lets the statement run again and ends its hold
    // on the database; clearing the bindings drops the SQLITE_STATIC pointers that Save() lends
    // it.
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// Finalizes on every way out of a scope, and a null stmt is a no-op. It must be gone before
// sqlite3_close(), which refuses to close a connection that still has statements.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// A time-stamped name next to the damaged file that nothing occupies yet.
std::string MovedAsideName(const std::string& path) {
    const LocalDateTime now = SystemWallClock().Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = path + ".corrupt-" + stamp;
    // symlink_status does not follow links, so a dangling link counts as taken too. The sidecar
    // names are checked as well, because MoveAside() renames onto them and a rename would replace
    // a file already there.
    auto taken = [](const std::string& candidate) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec))) return true;
        for (const char* suffix : kSidecarSuffixes) {
            if (fs::exists(fs::symlink_status(candidate + suffix, ec))) return true;
        }
        return false;
    };
    std::string candidate = base;
    // The stamp is exact to the second, so a second file moved within that second gets "-1", the
    // next "-2", and so on.
    for (int counter = 1; taken(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
    return candidate;
}

// Moves the database and its journal files to `target`; false (logged) when the main file could
// not be moved.
bool MoveAside(const std::string& path, const std::string& target) {
    std::error_code ec;
    // The main file goes first: when it cannot be moved, nothing has changed and the sidecars
    // still lie beside it.
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("[SqlitePrefStore] Open() could not move " + Quoted(path) + " to " + Quoted(target) +
                   ": " + ec.message());
        return false;
    }
    bool ok = true;
    // Each sidecar keeps its suffix after the new name, so the moved database still finds its own
    // log. One that cannot be moved makes the result false, but the loop still tries the rest.
    for (const char* suffix : kSidecarSuffixes) {
        const std::string from = path + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            // A stale journal left beside a fresh database would be replayed into it.
            Log::Error("[SqlitePrefStore] Open() could not move " + Quoted(from) + ": " + ec.message());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore());
    store->_path = path;

    // A bare file name has no parent and needs no folder. A failure here is only logged: if the
    // folder is still missing, opening the database fails below and the store runs in memory.
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            Log::Error("[SqlitePrefStore] Open() could not create " + Quoted(parent.string()) + ": " +
                       ec.message());
        }
    }

    std::string why;
    OpenResult result = store->OpenAndLoad(why);
    // Only damage leads to a move and a second try. The connection is closed before its file is
    // renamed, and rows read before the damage showed are dropped, so the fresh store starts
    // empty.
    if (result == OpenResult::Damaged) {
        store->CloseDatabase();
        store->_values.clear();
        const std::string target = MovedAsideName(path);
        if (!MoveAside(path, target)) {
            store->RunInMemory("the damaged file (" + why + ") could not be moved aside");
            return store;
        }
        store->_movedAside = target;
        store->AddProblem(StoreProblem::Kind::MovedAside, path,
                          "damaged (" + why + "); moved to " + Quoted(target) + " and a fresh game started");
        why.clear();
        // The path is free now, so this creates a new database. There is no third try: if this one
        // fails as well, the switch falls through to RunInMemory().
        result = store->OpenAndLoad(why);
    }
    switch (result) {
        case OpenResult::Ok: {
            Log::Info("[SqlitePrefStore] Open() " + Quoted(path) + ": " +
                      std::to_string(store->_values.size()) + " keys");
            // A game that has progress but no backup yet (its first runs) gets one now; later
            // ones rotate by play time.
            std::error_code ec;
            if (!store->_values.empty() && !fs::exists(BackupPath(path, 1), ec)) store->Backup();
            return store;
        }
        case OpenResult::Busy:
            // Another running game holds the file; moving it aside would tear its data.
            store->RunInMemory("in use by another program (" + why + ")");
            return store;
        case OpenResult::Damaged:
        case OpenResult::Failed:
            break;
    }
    store->RunInMemory(why);
    return store;
}

// Leaves _db null, which is how the rest of the class knows there is no file to write: Save()
// fails while changes are pending, Backup() does nothing and Writable() is false.
void SqlitePrefStore::RunInMemory(const std::string& why) {
    CloseDatabase();
    _values.clear();
    // The file is left alone; what it holds still starts this run when it can be read at all.
    const bool read = LoadReadOnly();
    AddProblem(StoreProblem::Kind::CannotOpen, _path,
               "cannot be opened (" + why + "); progress is kept in memory only" +
                   (read ? " (the saved game was read)" : ""));
}

bool SqlitePrefStore::LoadReadOnly() {
    // immutable=1: no lock and no -shm, which a read-only folder could not hold.
    std::string uri = "file:";
    // In a URI, '?' starts the parameters, '#' the fragment and '%' an escape, so these three are
    // written as hex: "a#b" becomes "a%23b". Left as they are, they would cut the path short or
    // change it.
    for (char c : _path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and it still has to be closed.
        CloseDatabase();
        return false;
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    std::string why;
    // Nothing is created here, so the table must already exist: an empty database passes the first
    // check but has 0 columns in the second. The && order keeps LoadRows() away from a table of
    // another shape.
    const bool ok = CheckSchemaObjects(why) == OpenResult::Ok && CheckShape(why) == OpenResult::Ok &&
                    LoadRows(why) == OpenResult::Ok;
    // LoadRows() may have stored some rows before it failed; half a saved game is not kept. The
    // connection is closed either way, since it served only for this look.
    if (!ok) _values.clear();
    CloseDatabase();
    return ok;
}

SqlitePrefStore::~SqlitePrefStore() {
    CloseDatabase();
}

void SqlitePrefStore::CloseDatabase() {
    // Statements go before the connection, or sqlite3_close() would refuse and leave it open. Null
    // pointers are no-ops and each one is nulled after use, so this also works after a
    // half-finished open or when called twice. Pending changes are not written.
    for (sqlite3_stmt** stmt : {&_begin, &_commit, &_rollback, &_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (_db) {
        sqlite3_close(_db);
        _db = nullptr;
    }
}

// The order matters: connection settings, integrity check, schema check, table creation, shape
// check, prepared statements, rows. On failure _db and _values may be left half filled; the
// callers clean up through CloseDatabase() or RunInMemory().
SqlitePrefStore::OpenResult SqlitePrefStore::OpenAndLoad(std::string& why) {
    // Damage is what a file's content shows; locks and failing I/O leave the file where it is.
    auto classify = [&](int rc, const char* what) {
        why = std::string(what) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        // Extended codes carry the basic code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xff is 5, SQLITE_BUSY. Without the mask such codes would fall to the default
        // case.
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_FORMAT:
                return OpenResult::Damaged;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return OpenResult::Busy;
            default:
                return OpenResult::Failed;
        }
    };

    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A file we may not open says nothing about its content: it is left where it is.
        why = std::string("open: ") + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        sqlite3_close(_db);
        _db = nullptr;
        return OpenResult::Failed;
    }
    // Errors now come back as extended codes, so comparisons with a basic error code need the 0xff
    // mask.
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // The file is outside input: no writes to the schema through SQL, no functions run from it.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // WAL keeps every flush atomic; FULL syncs the log at every commit, so a flush that returned
    // survives a power cut too (a checkpoint syncs before it copies into the main file).
    const char* pragmas[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"};
    for (const char* pragma : pragmas) {
        Statement stmt;
        rc = sqlite3_prepare_v2(_db, pragma, -1, &stmt.stmt, nullptr);
        if (rc == SQLITE_OK) rc = StepOnce(stmt.stmt);
        if (rc != SQLITE_OK && rc != SQLITE_DONE) return classify(rc, pragma);
    }

    {
        Statement check;
        rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
        if (rc != SQLITE_OK) return classify(rc, "quick_check");
        // A sound file gives the single row "ok"; otherwise the first row names the first problem,
        // which is enough to decide. No row at all is passed on as corruption.
        rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return classify(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc, "quick_check");
        const std::string verdict(ColumnText(check.stmt, 0));
        if (verdict != "ok") {
            why = "quick_check: " + verdict;
            return OpenResult::Damaged;
        }
    }

    // Runs before the table is created, so that a database belonging to something else is refused
    // without gaining a prefs table. A new file has no objects and passes.
    OpenResult foreign = CheckSchemaObjects(why);
    if (foreign != OpenResult::Ok) return foreign;

    char* error = nullptr;
    // The value column has no declared type, so SQLite stores what is bound without converting it:
    // the text "12" stays text and 1.0 stays a float. LoadRows() relies on this when it compares
    // the stored type with the type code.
    rc = sqlite3_exec(_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER, value)",
                      nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) return classify(rc, "create table");

    // IF NOT EXISTS accepts a table called prefs whatever its columns are, so the columns are
    // checked afterwards.
    OpenResult shape = CheckShape(why);
    if (shape != OpenResult::Ok) return shape;

    // From here to the end of the function this name hides the finalizing Statement above. These
    // entries own nothing: the prepared handles land in the members and CloseDatabase() frees
    // them.
    struct Statement {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Statement statements[] = {
        {&_begin, "BEGIN IMMEDIATE"},
        {&_commit, "COMMIT"},
        {&_rollback, "ROLLBACK"},
        {&_upsert, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM prefs"},
    };
    for (const Statement& s : statements) {
        rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return classify(rc, s.sql);
    }
    return LoadRows(why);
}

// Reads every entry of the schema and stops at the first one that is not expected. An empty schema
// is Ok; whether the table exists is left to the caller.
SqlitePrefStore::OpenResult SqlitePrefStore::CheckSchemaObjects(std::string& why) {
    // Ours are the table and the index of its primary key; a trigger or a view planted in the
    // file would run on our writes, so a file holding anything else is not ours to trust.
    Statement schema;
    int rc = sqlite3_prepare_v2(_db, "SELECT type, name FROM sqlite_master", -1, &schema.stmt, nullptr);
    if (rc != SQLITE_OK) {
        why = std::string("schema: ") + sqlite3_errmsg(_db);
        return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? OpenResult::Busy
                                                                          : OpenResult::Damaged;
    }
    while ((rc = sqlite3_step(schema.stmt)) == SQLITE_ROW) {
        const std::string_view type = ColumnText(schema.stmt, 0);
        const std::string_view name = ColumnText(schema.stmt, 1);
        // SQLite creates sqlite_autoindex_prefs_1 itself for the TEXT primary key, so it is
        // present in every store with our table.
        const bool ours =
            (type == "table" && name == "prefs") || (type == "index" && name == "sqlite_autoindex_prefs_1");
        if (!ours) {
            why = "the file holds a " + std::string(type) + " " + Quoted(name) + " that is not ours";
            return OpenResult::Damaged;
        }
    }
    if (rc != SQLITE_DONE) {
        why = std::string("schema: ") + sqlite3_errmsg(_db);
        return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? OpenResult::Busy
                                                                          : OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

// Compares the table's columns with kColumns by position, so their order counts as well as their
// names. A missing table gives no rows and ends as "has 0 columns".
SqlitePrefStore::OpenResult SqlitePrefStore::CheckShape(std::string& why) {
    Statement info;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr);
    if (rc != SQLITE_OK) {
        why = std::string("table_info: ") + sqlite3_errmsg(_db);
        return OpenResult::Failed;
    }
    struct Expected {
        const char* name;
        const char* type;  // nullptr: any declared type
        int primaryKey;
    };
    static constexpr Expected kColumns[] = {
        {"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", nullptr, 0}};
    size_t index = 0;
    while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
        if (index >= std::size(kColumns)) {
            why = "table prefs has more than three columns";
            return OpenResult::Damaged;
        }
        const Expected& expected = kColumns[index];
        const std::string_view name = ColumnText(info.stmt, 1);
        const std::string_view type = ColumnText(info.stmt, 2);
        // Field 5 of table_info is the column's place in the primary key, counted from 1, or 0
        // when it is not part of it. A key made of two columns therefore fails on the second.
        const int primaryKey = sqlite3_column_int(info.stmt, 5);
        if (!EqualsIgnoreCase(name, expected.name) ||
            (expected.type && !EqualsIgnoreCase(type, expected.type)) || primaryKey != expected.primaryKey) {
            why = "table prefs has an unexpected column " + Quoted(name) + " " + std::string(type);
            return OpenResult::Damaged;
        }
        ++index;
    }
    if (rc != SQLITE_DONE) {
        why = std::string("table_info: ") + sqlite3_errmsg(_db);
        return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? OpenResult::Busy
                                                                          : OpenResult::Damaged;
    }
    if (index != std::size(kColumns)) {
        why = "table prefs has " + std::to_string(index) + " columns";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

// Puts every well-formed row into _values. A bad row is logged and skipped without failing the
// load, and it is not marked dirty, so loading alone changes nothing in the file. An error while
// stepping fails the whole load.
SqlitePrefStore::OpenResult SqlitePrefStore::LoadRows(std::string& why) {
    Statement select;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &select.stmt, nullptr);
    auto failed = [&](int code) {
        why = std::string("read: ") + sqlite3_errmsg(_db);
        switch (code & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return OpenResult::Busy;
            case SQLITE_NOMEM:
            case SQLITE_IOERR:
                return OpenResult::Failed;
            default:
                return OpenResult::Damaged;
        }
    };
    if (rc != SQLITE_OK) return failed(rc);

    auto skip = [](std::string_view key, const std::string& reason) {
        Log::Warning("[SqlitePrefStore] Open() skipped key " + Quoted(key) + ": " + reason);
    };
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        // The stored type is asked for before the text is fetched, because a conversion leaves the
        // reported type undefined. The same holds for valueType below.
        if (sqlite3_column_type(select.stmt, 0) != SQLITE_TEXT) {
            skip(ColumnText(select.stmt, 0), "key is not text");
            continue;
        }
        const std::string_view key = ColumnText(select.stmt, 0);
        if (sqlite3_column_type(select.stmt, 1) != SQLITE_INTEGER) {
            skip(key, "type code is not an integer");
            continue;
        }
        const sqlite3_int64 type = sqlite3_column_int64(select.stmt, 1);
        const int valueType = sqlite3_column_type(select.stmt, 2);
        PrefValue value;
        if (type == kTypeInt) {
            const sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
            // Checked at 64 bits before narrowing: 2147483648 is one above the largest int and is
            // skipped, where a plain cast would give a different number.
            if (valueType != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max()) {
                skip(key, "value is not a 32-bit int");
                continue;
            }
            value = static_cast<int>(v);
        } else if (type == kTypeFloat) {
            const double v = sqlite3_column_double(select.stmt, 2);
            // A finite double beyond the float range, such as 1e39, is skipped, since casting it
            // to float is undefined. Infinity passes, because float can hold it.
            if (valueType != SQLITE_FLOAT ||
                (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())) {
                skip(key, "value is not a 32-bit float");
                continue;
            }
            value = static_cast<float>(v);
        } else if (type == kTypeString) {
            if (valueType != SQLITE_TEXT) {
                skip(key, "value is not text");
                continue;
            }
            value = std::string(ColumnText(select.stmt, 2));
        } else {
            skip(key, "unknown type code " + std::to_string(type));
            continue;
        }
        // The key is copied, as its view ends with the next step.
        _values.insert_or_assign(std::string(key), std::move(value));
    }
    // The loop also ends on an error. Rows stored up to then stay in _values, and whoever gets the
    // failure has to clear them.
    if (rc != SQLITE_DONE) return failed(rc);
    return OpenResult::Ok;
}

void SqlitePrefStore::Touched(std::string_view key) {
    // Only the key is recorded; Save() looks the value up when it runs, so many changes to one key
    // cost one row. Looking first avoids building a string for a key already marked.
    if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

void SqlitePrefStore::Cleared() {
    // Earlier marks are covered by the full delete. Keys touched after this are marked anew and
    // written after it.
    _dirty.clear();
    _clearAll = true;
}

// With nothing pending this is true even for a store without a file. On failure the marks stay, so
// the next call tries the same changes again.
bool SqlitePrefStore::Save() {
    if (!_clearAll && _dirty.empty()) return true;
    if (!_db) return false;  // memory only: said at open

    auto fail = [&](const std::string& step) {
        // The message and error code are read before the rollback, whose own step would replace
        // them.
        const std::string detail =
            step + " failed: " + sqlite3_errmsg(_db) + "; kept in memory for the next save";
        Log::Error("[SqlitePrefStore] Save() " + detail + " (" + Quoted(_path) + ")");
        AddProblem((sqlite3_errcode(_db) & 0xff) == SQLITE_FULL ? StoreProblem::Kind::DiskFull
                                                                : StoreProblem::Kind::FlushFailed,
                   _path, detail);
        // Some errors end the transaction by themselves; only an open one is rolled back.
        if (!sqlite3_get_autocommit(_db)) StepOnce(_rollback);
        return false;
    };

    // BEGIN IMMEDIATE takes the write lock at once, so another writer is met here, after at most
    // the busy timeout, and not halfway through the rows.
    if (StepOnce(_begin) != SQLITE_DONE) return fail("BEGIN");
    // The delete comes before the rows. After a clear followed by setting "a", the table is
    // emptied and "a" inserted; the other way round "a" would be lost.
    if (_clearAll && StepOnce(_deleteAll) != SQLITE_DONE) return fail("DELETE");
    for (const std::string& key : _dirty) {
        auto it = _values.find(key);
        sqlite3_stmt* stmt = nullptr;
        if (it == _values.end()) {
            if (_clearAll) continue;  // already gone with the full delete
            stmt = _delete;
            // SQLITE_STATIC makes no copy. The key in _dirty and the value in _values stay
            // unchanged until StepOnce() has run the statement and cleared its bindings.
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        } else {
            stmt = _upsert;
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            const PrefValue& value = it->second;
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 2, kTypeInt);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(stmt, 2, kTypeFloat);
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_int(stmt, 2, kTypeString);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (StepOnce(stmt) != SQLITE_DONE) return fail("write of " + Quoted(key));
    }
    if (StepOnce(_commit) != SQLITE_DONE) return fail("COMMIT");

    // The marks are dropped only once the commit has succeeded.
    _dirty.clear();
    _clearAll = false;
    ++_flushes;
    return true;
}

namespace {

// Whether the file at `path` is a store of ours that passes the full integrity check.
bool GoodStoreFile(const std::string& path, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = "missing";
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    bool good = true;
    std::string verdict;
    // Finalizes its statement before returning, so none is left when the connection closes. The
    // result is false unless stepping ended with SQLITE_DONE, so an error partway is not taken for
    // the end of the rows.
    auto query = [&](const char* sql, auto&& row) {
        Statement stmt;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt.stmt, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(stmt.stmt)) == SQLITE_ROW) row(stmt.stmt);
        return rc == SQLITE_DONE;
    };
    good = query("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
        // verdict stays empty only when every row says "ok"; of several problems the last is
        // reported.
        if (ColumnText(st, 0) != "ok") verdict = std::string(ColumnText(st, 0));
    });
    if (!good || !verdict.empty()) {
        why = verdict.empty() ? std::string(sqlite3_errmsg(db)) : "integrity_check: " + verdict;
        good = false;
    } else {
        bool hasPrefs = false;
        good = query("SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* st) {
            const std::string_view type = ColumnText(st, 0), name = ColumnText(st, 1);
            if (type == "table" && name == "prefs")
                hasPrefs = true;
            else if (!(type == "index" && name == "sqlite_autoindex_prefs_1"))
                verdict = "holds " + std::string(type) + " " + Quoted(name);
        });
        if (!good || !hasPrefs || !verdict.empty()) {
            why = !verdict.empty() ? verdict : "no table prefs";
            good = false;
        }
    }
    sqlite3_close(db);
    return good;
}

}  // namespace

// Index 2 of "prefs.db" gives "prefs.db.backup-2".
std::string SqlitePrefStore::BackupPath(const std::string& path, int index) {
    return path + ".backup-" + std::to_string(index);
}

bool SqlitePrefStore::Backup() {
    if (!_db) return false;
    const std::string fresh = _path + ".backup-new";
    std::error_code ec;
    // VACUUM INTO refuses a target that already has content, so what an interrupted run left
    // behind is removed first.
    fs::remove(fresh, ec);
    Statement vacuum;
    int rc = sqlite3_prepare_v2(_db, "VACUUM INTO ?1", -1, &vacuum.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(vacuum.stmt, 1, fresh.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(vacuum.stmt);
    }
    std::string why;
    // The copy is checked before the rotation starts, so a failed one leaves the earlier backups
    // as they were.
    if (rc != SQLITE_DONE || !GoodStoreFile(fresh, why)) {
        Log::Warning("[SqlitePrefStore] Backup() no backup of " + Quoted(_path) + ": " +
                     (rc != SQLITE_DONE ? std::string(sqlite3_errmsg(_db)) : why));
        fs::remove(fresh, ec);
        return false;
    }
    // Works from the oldest down: -3 is removed, -2 becomes -3, -1 becomes -2, and the new file
    // takes -1. Going the other way would rename each file over one not yet moved.
    fs::remove(BackupPath(_path, kBackups), ec);
    for (int i = kBackups - 1; i >= 1; --i) {
        if (fs::exists(BackupPath(_path, i), ec))
            fs::rename(BackupPath(_path, i), BackupPath(_path, i + 1), ec);
    }
    fs::rename(fresh, BackupPath(_path, 1), ec);
    if (ec) {
        Log::Warning("[SqlitePrefStore] Backup() could not keep " + Quoted(fresh) + ": " + ec.message());
        return false;
    }
    return true;
}

// Tries the backups from newest to oldest and uses the first good one. The present store is not
// touched until such a backup is found, and the backup is copied, not moved, so it remains for
// another restore.
bool SqlitePrefStore::RestoreNewestBackup(const std::string& path, std::string& said) {
    std::string tried;
    for (int i = 1; i <= kBackups; ++i) {
        const std::string backup = BackupPath(path, i);
        std::string why;
        if (!GoodStoreFile(backup, why)) {
            // A missing backup is normal in a young store and is not reported; one that exists but
            // fails the check is named in `said`.
            if (why != "missing") tried += " " + Quoted(backup) + " (" + why + ")";
            continue;
        }
        std::error_code ec;
        std::string kept;
        if (fs::exists(fs::symlink_status(path, ec))) {
            kept = MovedAsideName(path);
            if (!MoveAside(path, kept)) {
                said = "the store " + Quoted(path) + " could not be moved aside; nothing was restored";
                return false;
            }
        }
        fs::copy_file(backup, path, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            said = "could not copy " + Quoted(backup) + " to " + Quoted(path) + ": " + ec.message();
            return false;
        }
        said = "restored " + Quoted(path) + " from the backup " + Quoted(backup) +
               (kept.empty() ? std::string() : "; the store it replaced is kept as " + Quoted(kept));
        return true;
    }
    said = "no good backup of " + Quoted(path) + (tried.empty() ? std::string() : ":" + tried);
    return false;
}

// Unsaved changes are dropped even when nothing was restored, because memory is read again from
// whatever is at the path. With no file there, OpenAndLoad() creates an empty store. True needs
// both the restore and the reopening to succeed.
bool SqlitePrefStore::RestoreNewestBackup(std::string& said) {
    CloseDatabase();
    const bool restored = RestoreNewestBackup(_path, said);
    _values.clear();
    _dirty.clear();
    _clearAll = false;
    _movedAside.clear();
    std::string why;
    if (OpenAndLoad(why) != OpenResult::Ok) {
        RunInMemory(why);
        return false;
    }
    if (restored) AddProblem(StoreProblem::Kind::Restored, _path, said);
    return restored;
}

// The first source that is set wins, and an empty variable counts as unset. The flag and
// NINECHESTS_DATA_DIR are used as they are, while the other two get a ninechests folder below
// them: "/data" in XDG_DATA_HOME gives "/data/ninechests".
std::string ResolveDataDir(const std::string& flagValue) {
    if (!flagValue.empty()) return flagValue;
    auto env = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    if (std::string dir = env("NINECHESTS_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') return xdg + "/ninechests";
    if (std::string home = env("HOME"); !home.empty()) return home + "/.local/share/ninechests";
    Log::Warning("[SqlitePrefStore] ResolveDataDir() no HOME; using ./ninechests");
    return "ninechests";
}

}  // namespace nc
