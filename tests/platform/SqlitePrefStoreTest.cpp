/*
 * Exercises the SQLite-backed preference store against real files and compares what memory, file
 * and log hold after flushes, failures, damage, backups and restores. The fixture gives a test its
 * own folder, routes log lines into a list and opens stores on one path; tests close a store by
 * leaving a scope and open it again to learn what reached the disk. Raw byte helpers and a second
 * SQLite connection inspect, lock or alter the file behind the store's back. The closing test
 * checks the order in which the data folder is resolved, with environment variables replaced for
 * one round at a time.
 */
#include "platform/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/LocalTime.h"
#include "platform/Log.h"

namespace nc {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, PrefValue>>;

// Binary mode keeps the bytes as they are, which the before-and-after comparisons rely on. A file
// that cannot be opened gives an empty string and no failure, so it takes a comparison with known
// content to notice a missing file.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating drops the old content, so a short write leaves no tail of a former database behind.
// The stream closes on return, which puts the bytes in the file before a store opens it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to the same file, as another process (or a tool) would have.
class RawDb {
public:
    // A missing file is created, which lets a test plant a database before the store first sees
    // the path. The check is an EXPECT because gtest's ASSERT macros return from the function and
    // cannot be used in a constructor.
    explicit RawDb(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    // SQLite refuses to close a connection that still has unfinalized statements; Query finalizes
    // its own before returning, so the close goes through.
    ~RawDb() { sqlite3_close(_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        // SQLite allocates the message on failure and leaves the pointer null on success. Freeing
        // null does nothing, so the one sqlite3_free below serves both outcomes.
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // First column of the first row, as text.
    std::string Query(const std::string& sql) {
        // If preparing fails the statement stays null: stepping it yields no row and finalizing it
        // does nothing, so the caller gets an empty string next to the recorded failure.
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        EXPECT_EQ(sqlite3_prepare_v2(_db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        // No row, an SQL NULL and an empty text all come back as an empty string. The cast copies
        // up to the first NUL, so this suits plain values, not strings with a NUL inside.
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        // The text belongs to the statement, so it has to be copied into result before this call
        // releases it.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    // Owned by this object; copying is deleted because two owners would close the same connection
    // twice.
    sqlite3* _db = nullptr;
};

class SqlitePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name becomes part of a folder name, so anything but letters and digits turns
        // into an underscore. Together with the process id it keeps tests running side by side out
        // of each other's files.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        _dir = fs::path(::testing::TempDir()) / ("nc_prefs_" + std::to_string(getpid()) + "_" + name);
        // A folder left over from an earlier run under the same process id would bring its old
        // database along, so it goes first.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "prefs.db").string();
        // The sink captures this, so it must not outlive the fixture. Lines are copied into
        // strings because a view does not keep its text alive.
        _previousSink = Log::SetSink(
            [this](LogLevel level, std::string_view line) { _lines.emplace_back(level, std::string(line)); });
    }
    void TearDown() override {
        // Put back before anything else, so that later log lines no longer land in a fixture about
        // to be destroyed.
        Log::SetSink(_previousSink);
        // With an error code the removal does not throw, so a failed cleanup cannot turn a passing
        // test into a failing one.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Opens whatever _path holds at the time, so a test may change it first. EXPECT does not stop
    // the test: a null store is still returned, which is why many tests follow with ASSERT_TRUE.
    std::unique_ptr<SqlitePrefStore> OpenStore() {
        auto store = SqlitePrefStore::Open(_path);
        EXPECT_NE(store, nullptr);
        return store;
    }
    // One single line of the given level has to contain all the parts, in any order; parts spread
    // over two lines do not count.
    bool Logged(LogLevel level, const std::vector<std::string>& parts) const {
        for (const auto& [lineLevel, line] : _lines) {
            if (lineLevel != level) continue;
            bool all = true;
            for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    fs::path _dir;
    std::string _path;
    Log::Sink _previousSink;
    // Collects from SetUp onward. A test that repeats a scenario clears it, or a line from an
    // earlier round could satisfy a later check.
    std::vector<std::pair<LogLevel, std::string>> _lines;
};

// Kept sorted by key, because tests compare this vector with Entries() element by element: a new
// sample belongs at its sorted place, not at the end. The string with a NUL inside passes its
// length of 3, without which it would stop after "a". NaN cannot be added, since it does not equal
// itself and the comparison would fail.
const Entries& SampleEntries() {
    static const Entries entries = {
        {"", std::string("the empty key")},
        {"Coin", std::string("123456789012345678901234567890123456789012")},
        {"Empty", std::string()},
        {"Gem", 90},
        {"Guardian_PosY0", -0.9f},
        {"Inf", std::numeric_limits<float>::infinity()},
        {"IntMax", std::numeric_limits<int>::max()},
        {"IntMin", std::numeric_limits<int>::min()},
        {"NulInside", std::string("a\0b", 3)},
        {"PlayTime", 3725.9f},
        {"System_Language", std::string("한국어")},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
    };
    return entries;
}

void Put(IPrefStore& store, const Entries& entries) {
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
        if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
    }
}

// Changes show in Entries() at once but reach the file with Save(). The first scope ends without
// saving and the second finds nothing; the second saves and the third finds all of it.
TEST_F(SqlitePrefStoreTest, ValuesSurviveReopenOnlyAfterSave) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        Put(*store, SampleEntries());
        EXPECT_EQ(store->Entries(), SampleEntries());
    }  // closed without a flush
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Entries().empty());
        Put(*store, SampleEntries());
        EXPECT_TRUE(store->Save());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Entries(), SampleEntries());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    // WAL mode is recorded in the database file, so a fresh connection reports what the store set
    // up, not a default of its own.
    EXPECT_EQ(RawDb(_path).Query("PRAGMA journal_mode"), "wal");
}

// The second flush has to update rows that exist already: "a" changes from int to text, "b" is
// removed and "c" keeps its type with a new value. Reading the file back shows whether type and
// value were replaced together.
TEST_F(SqlitePrefStoreTest, LaterFlushesRewriteRetypeAndDelete) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetFloat("c", 3.0f);
        ASSERT_TRUE(store->Save());
        store->SetString("a", "now text");
        store->DeleteKey("b");
        store->SetFloat("c", 4.5f);
        store->SetInt("d", 4);
        store->DeleteKey("d");  // set and deleted between flushes: never reaches the file
        ASSERT_TRUE(store->Save());
        EXPECT_TRUE(store->Save());  // nothing left to write
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const Entries expected = {{"a", std::string("now text")}, {"c", 4.5f}};
    EXPECT_EQ(store->Entries(), expected);
}

// The save before the first DeleteAll matters: it makes sure there are rows in the file to erase,
// not just entries in memory. In the second scope the erasing and the new key share one flush, and
// the last reopening must find the new key alone.
TEST_F(SqlitePrefStoreTest, DeleteAllReachesTheFileOnSave) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        Put(*store, SampleEntries());
        ASSERT_TRUE(store->Save());
        store->DeleteAll();
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Entries().empty());
        Put(*store, SampleEntries());
        ASSERT_TRUE(store->Save());
        // Keys written after a delete-all survive it in the same flush.
        store->DeleteAll();
        store->SetInt("TutorialStep", 1);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const Entries expected = {{"TutorialStep", 1}};
    EXPECT_EQ(store->Entries(), expected);
}

// One set of pending changes on top of a saved a=1, b=2, with the entries expected once they are
// in place. The function pointer takes lambdas that capture nothing.
struct RetryCase {
    const char* name;
    void (*change)(IPrefStore&);
    Entries expected;
};

// A refused Save must leave both sides whole: memory keeps the new values, the file keeps the
// former flush, and the pending work, a delete-all included, stays queued for the next try.
TEST_F(SqlitePrefStoreTest, RefusedFlushKeepsEverythingForTheNextOne) {
    const RetryCase cases[] = {
        {"changes",
         [](IPrefStore& s) {
             s.SetInt("a", 10);
             s.DeleteKey("b");
             s.SetString("c", "new");
         },
         {{"a", 10}, {"c", std::string("new")}}},
        {"delete-all",
         [](IPrefStore& s) {
             s.DeleteAll();
             s.SetFloat("d", 0.5f);
         },
         {{"d", 0.5f}}},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new folder, "c" from the first case would still be in the file for the second,
        // and the check of the stored rows would read a=1,b=2,c=new.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _lines.clear();
        {
            auto store = OpenStore();
            ASSERT_TRUE(store);
            store->SetInt("a", 1);
            store->SetInt("b", 2);
            ASSERT_TRUE(store->Save());
            c.change(*store);

            RawDb other(_path);
            other.Exec("BEGIN EXCLUSIVE");  // holds the write lock, as a second game would
            EXPECT_FALSE(store->Save());
            EXPECT_TRUE(Logged(LogLevel::Error, {"[SqlitePrefStore] Save()", _path}));
            ASSERT_EQ(store->Problems().size(), 1u);
            EXPECT_EQ(store->Problems()[0].kind, StoreProblem::Kind::FlushFailed);
            EXPECT_EQ(store->Entries(), c.expected);  // memory is untouched by the failure
            // The file still holds the last completed flush.
            EXPECT_EQ(other.Query("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM prefs "
                                  "ORDER BY key)"),
                      "a=1,b=2");
            // Nothing was written in this transaction; committing just gives the lock back. The
            // Save that follows succeeds without the changes being made a second time.
            other.Exec("COMMIT");
            EXPECT_TRUE(store->Save());
        }
        // Reopening shows that the retry carried the deletions too: "b" is gone in the first case,
        // "a" and "b" in the second.
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Entries(), c.expected);
    }
}

// The child ends without closing the store, so what the parent reads afterwards is owed to Save
// alone and not to any work done on closing.
TEST_F(SqlitePrefStoreTest, ACompletedFlushSurvivesAProcessThatDiesWithoutClosing) {
    // Forked, not re-run: the child must see this fixture's path.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    // The exit code names the step that failed: 2 for opening, 3 for saving. The parent accepts 0
    // only.
    EXPECT_EXIT(
        {
            auto store = SqlitePrefStore::Open(_path);
            if (!store) std::_Exit(2);
            Put(*store, SampleEntries());
            if (!store->Save()) std::_Exit(3);
            store->SetInt("Gem", 5);  // after the flush: lost with the process
            std::_Exit(0);            // no destructors, no close
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // Gem reads 90 again, not the 5 that the child set after its flush.
    EXPECT_EQ(store->Entries(), SampleEntries());
}

// "<path>.corrupt-YYYYMMDD-HHMMSS" -> that time, or nullopt.
std::optional<LocalDateTime> StampOf(const std::string& path, const std::string& moved) {
    const std::string prefix = path + ".corrupt-";
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test for a prefix.
    if (moved.rfind(prefix, 0) != 0) return std::nullopt;
    // A name that is too short gives fewer than 15 characters and is rejected on the next line.
    // Whatever follows the stamp, such as a "-1" counter, is ignored.
    const std::string stamp = moved.substr(prefix.size(), 15);
    if (stamp.size() != 15 || stamp[8] != '-') return std::nullopt;
    // The fields start at offsets 0, 4, 6, 9, 11 and 13; offset 8 is the dash between date and
    // time, checked above.
    const std::string iso = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + "T" +
                            stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
    return LocalDateTime::ParseIso8601(iso);
}

// The same seed gives the same bytes on every run, so a failure can be repeated. Different seeds
// let a test tell two damaged files apart by content.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Bytes that are no database are renamed, not deleted, and the same Open goes on with an empty
// store that can be written.
TEST_F(SqlitePrefStoreTest, GarbageFileIsMovedAsideUntouchedAndAFreshStoreWorks) {
    const std::string garbage = Garbage(8192, 1234);
    WriteBytes(_path, garbage);
    const int64_t before = SystemWallClock().Now().ToMicros();
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        const std::string moved = store->MovedAsidePath();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved.size(), _path.size() + std::string(".corrupt-YYYYMMDD-HHMMSS").size()) << moved;
        const auto stamp = StampOf(_path, moved);
        ASSERT_TRUE(stamp) << moved;
        // The stamp has whole seconds, so the lower bound is cut to its second and given one more
        // as slack: 5'700'000 microseconds become 5'000'000, then 4'000'000.
        EXPECT_GE(stamp->ToMicros(), before / 1'000'000 * 1'000'000 - 1'000'000);
        EXPECT_LE(stamp->ToMicros(), SystemWallClock().Now().ToMicros());
        EXPECT_EQ(ReadBytes(moved), garbage);
        EXPECT_TRUE(Logged(LogLevel::Error, {"moved_aside", _path, moved}));
        ASSERT_EQ(store->Problems().size(), 1u);
        EXPECT_EQ(store->Problems()[0].kind, StoreProblem::Kind::MovedAside);

        EXPECT_TRUE(store->Entries().empty());
        store->SetString("Coin", "42");
        EXPECT_TRUE(store->Save());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // The replacement is an ordinary database, so opening it a second time finds nothing to move.
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_EQ(store->GetString("Coin"), "42");
}

// The planted file opens without trouble and has a proper prefs table. One schema object beyond
// the store's own is enough to have it moved aside, whatever that object does.
TEST_F(SqlitePrefStoreTest, AFileWithSchemaObjectsThatAreNotOursIsMovedAsideWithItsBytes) {
    struct Case {
        const char* name;
        const char* plant;
    };
    const Case cases[] = {
        {"trigger wiping on save",
         "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key <> NEW.key; END"},
        {"view", "CREATE VIEW v AS SELECT * FROM prefs"},
        {"extra table", "CREATE TABLE other(x)"},
        {"extra index", "CREATE INDEX by_value ON prefs(value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        {
            auto store = OpenStore();
            store->SetInt("Gem", 90);
            store->SetString("Coin", "500");
            ASSERT_TRUE(store->Save());
        }
        {
            RawDb raw(_path);
            raw.Exec(c.plant);
        }
        // Read after the raw connection has closed: closing the last connection folds the
        // write-ahead log into the main file, so these bytes include the planted object.
        const std::string bytes = ReadBytes(_path);
        auto store = OpenStore();
        ASSERT_FALSE(store->MovedAsidePath().empty());
        EXPECT_EQ(ReadBytes(store->MovedAsidePath()), bytes);
        ASSERT_EQ(store->Problems().size(), 1u);
        EXPECT_EQ(store->Problems()[0].kind, StoreProblem::Kind::MovedAside);
        EXPECT_NE(store->Problems()[0].detail.find("not ours"), std::string::npos)
            << store->Problems()[0].detail;
        EXPECT_TRUE(store->Entries().empty());
        // Two keys are needed to notice the trigger: had it come along, inserting the second would
        // delete the first and the row count would be 1.
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Save());
        RawDb fresh(_path);
        // Two schema entries are what a new store is expected to have; a planted object carried
        // over would raise the count.
        EXPECT_EQ(fresh.Query("SELECT count(*) FROM sqlite_master"), "2");
        EXPECT_EQ(fresh.Query("SELECT count(*) FROM prefs"), "2");
    }
}

// A path that cannot be opened is not treated as damage: nothing is renamed, values live in
// memory, Writable() is false and Save() reports failure.
TEST_F(SqlitePrefStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndTheGameRunsInMemory) {
    fs::create_directories(_path);  // a folder where the file should be: no database opens it
    auto store = OpenStore();
    EXPECT_FALSE(store->Writable());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_TRUE(fs::is_directory(_path));
    ASSERT_EQ(store->Problems().size(), 1u);
    EXPECT_EQ(store->Problems()[0].kind, StoreProblem::Kind::CannotOpen);
    EXPECT_TRUE(Logged(LogLevel::Error, {"cannot_open", _path, "kept in memory only"}));
    store->SetInt("Gem", 5);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("Gem"), 5);  // progress stays in memory
    // The refused Save adds no problem of its own; the one from opening still stands alone.
    EXPECT_EQ(store->Problems().size(), 1u);
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().string(), _path) << "nothing was moved or created beside it";
}

// With file and folder both read-only the entries must still load, while the store reports
// CannotOpen, refuses to save and leaves no trace on the disk.
TEST_F(SqlitePrefStoreTest, AGoodSaveInAReadOnlyFolderIsReadAndLeftAlone) {
    {
        auto store = OpenStore();
        Put(*store, SampleEntries());
        ASSERT_TRUE(store->Save());
    }
    const std::string bytes = ReadBytes(_path);
    // The folder matters as much as the file: SQLite puts its log files beside the database, and
    // renaming a file needs write permission on the folder.
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root writes anywhere: the child plays the player as an ordinary user.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    // Exit codes tell the steps apart: 9 for privileges that could not be dropped, 2 for a store
    // that claims to be writable, 3 for wrong entries, 4 for wrong problems, 5 for a Save that
    // went through. The group is changed before the user, because a process that has given up root
    // may no longer change its group.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(9);
            Log::SetSink({});
            auto store = SqlitePrefStore::Open(_path);
            if (store->Writable()) std::_Exit(2);
            if (store->Entries() != SampleEntries()) std::_Exit(3);
            if (store->Problems().size() != 1 || store->Problems()[0].kind != StoreProblem::Kind::CannotOpen)
                std::_Exit(4);
            store->SetInt("Gem", 1);
            if (store->Save()) std::_Exit(5);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    // Write permission on the folder comes back here, without which TearDown could not remove what
    // is in it.
    fs::permissions(_dir, fs::perms::owner_all);
    fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(_path), bytes);
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().string(), _path) << "nothing was moved or created beside it";
}

// Number 1 is the newest. After four rounds backup i holds 5 - i, so 4 for the first and 2 for the
// third, and the value of round 1 has dropped out.
TEST_F(SqlitePrefStoreTest, BackupsKeepTheLastThreeGoodStoresNewestFirst) {
    auto store = OpenStore();
    EXPECT_FALSE(fs::exists(SqlitePrefStore::BackupPath(_path, 1)));  // nothing to keep yet
    for (int round = 1; round <= 4; ++round) {
        store->SetInt("Gem", round);
        ASSERT_TRUE(store->Save());
        ASSERT_TRUE(store->Backup());
    }
    EXPECT_FALSE(fs::exists(SqlitePrefStore::BackupPath(_path, 4)));
    EXPECT_FALSE(fs::exists(_path + ".backup-new"));
    for (int i = 1; i <= SqlitePrefStore::kBackups; ++i) {
        SCOPED_TRACE(i);
        // RawDb would create a backup that is missing, but the new file has no prefs table, so the
        // query fails and the gap is still noticed.
        RawDb backup(SqlitePrefStore::BackupPath(_path, i));
        EXPECT_EQ(backup.Query("SELECT value FROM prefs WHERE key = 'Gem'"), std::to_string(5 - i));
    }
}

// Backup() is not called here: the second Open finds saved entries without a backup and makes
// number 1 itself.
TEST_F(SqlitePrefStoreTest, AStoreWithProgressButNoBackupGetsOneWhenItOpens) {
    {
        auto store = OpenStore();
        store->SetInt("Gem", 7);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    RawDb backup(SqlitePrefStore::BackupPath(_path, 1));
    EXPECT_EQ(backup.Query("SELECT value FROM prefs WHERE key = 'Gem'"), "7");
}

// The three rounds leave Gem as 3, 2 and 1 in backups 1, 2 and 3. With the first one damaged, the
// newest that passes is number 2, hence the 2 expected at the end.
TEST_F(SqlitePrefStoreTest, RestoreTakesTheNewestBackupThatPassesItsCheckAndKeepsTheStore) {
    {
        auto store = OpenStore();
        for (int round = 1; round <= 3; ++round) {
            store->SetInt("Gem", round);
            ASSERT_TRUE(store->Save());
            ASSERT_TRUE(store->Backup());
        }
    }
    // The newest backup is damaged: the one before it is restored.
    const std::string garbage = Garbage(4096, 7);
    WriteBytes(SqlitePrefStore::BackupPath(_path, 1), garbage);
    // Another seed than the backup's, so the copy looked for below cannot be confused with the
    // damaged backup.
    WriteBytes(_path, Garbage(4096, 8));
    const std::string damagedStore = ReadBytes(_path);
    std::string said;
    ASSERT_TRUE(SqlitePrefStore::RestoreNewestBackup(_path, said)) << said;
    EXPECT_NE(said.find(SqlitePrefStore::BackupPath(_path, 2)), std::string::npos) << said;
    // The copy's name holds a time unknown to the test, so it is found by its marker and its
    // content.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(_dir))
        kept = kept || (entry.path().string().find(".corrupt-") != std::string::npos &&
                        ReadBytes(entry.path().string()) == damagedStore);
    EXPECT_TRUE(kept) << "the store it replaced is kept, bytes and all";
    auto store = OpenStore();
    EXPECT_TRUE(store->Problems().empty());
    EXPECT_EQ(store->GetInt("Gem"), 2);

    // With no good backup nothing changes.
    for (int i = 1; i <= SqlitePrefStore::kBackups; ++i)
        WriteBytes(SqlitePrefStore::BackupPath(_path, i), garbage);
    // The store is closed before the bytes are taken, since closing may still write its log into
    // the main file and would spoil the comparison.
    store.reset();
    const std::string before = ReadBytes(_path);
    EXPECT_FALSE(SqlitePrefStore::RestoreNewestBackup(_path, said));
    EXPECT_NE(said.find("no good backup"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(_path), before);
}

// A restore replaces every entry under the store's feet: a remembered key reads the restored one.
TEST_F(SqlitePrefStoreTest, ARememberedKeyReadsTheRestoredValue) {
    auto store = OpenStore();
    const PrefKey gem{"Gem"};
    store->SetInt("Gem", 1);
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->Backup());
    store->SetInt("Gem", 2);
    ASSERT_TRUE(store->Save());
    // Reading through the key before the restore gives it something to remember; otherwise the
    // last read would be a first lookup and show nothing about an outdated one.
    EXPECT_EQ(store->GetInt(gem, 0), 2);
    std::string said;
    ASSERT_TRUE(store->RestoreNewestBackup(said)) << said;
    EXPECT_EQ(store->GetInt(gem, 0), 1);
}

// If the stamped name is taken, the moved file gets "-1" after it, and the earlier copy keeps its
// content.
TEST_F(SqlitePrefStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    // Occupy the names of this second and the next few, in case the clock ticks meanwhile.
    std::vector<std::string> occupied;
    const int64_t now = SystemWallClock().Now().ToMicros();
    for (int s = 0; s < 3; ++s) {
        const LocalDateTime t = LocalDateTime::FromMicros(now + s * 1'000'000LL);
        char stamp[32];
        // Has to produce the same text as the store's own stamp, zero padding included, or the
        // occupied names would not collide with it.
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        occupied.push_back(_path + ".corrupt-" + stamp);
        WriteBytes(occupied.back(), "earlier copy");
    }
    const std::string garbage = Garbage(4096, 99);
    WriteBytes(_path, garbage);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    const std::string moved = store->MovedAsidePath();
    bool counted = false;
    for (const std::string& name : occupied) {
        EXPECT_EQ(ReadBytes(name), "earlier copy");
        // The second in which the store ran is not known, so a match with any one of the occupied
        // names counts.
        counted = counted || moved == name + "-1";
    }
    EXPECT_TRUE(counted) << moved;
    EXPECT_EQ(ReadBytes(moved), garbage);
}

TEST_F(SqlitePrefStoreTest, TableOfAnotherShapeIsMovedAside) {
    // The shapes vary the names, the number and the declared types of the columns, and the primary
    // key.
    const char* shapes[] = {
        "CREATE TABLE prefs(k TEXT, v)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value, extra)",
        "CREATE TABLE prefs(key TEXT, type INTEGER, value)",  // no primary key: duplicates possible
        "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type INTEGER, value)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        {
            RawDb raw(_path);
            raw.Exec(shape);
            // This extra row serves as a marker: reading it from the moved file shows that the
            // copy is still a working database with its data.
            raw.Exec("CREATE TABLE other(x)");
            raw.Exec("INSERT INTO other VALUES('kept')");
        }
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_FALSE(store->MovedAsidePath().empty());
        EXPECT_TRUE(store->Entries().empty());
        EXPECT_EQ(RawDb(store->MovedAsidePath()).Query("SELECT x FROM other"), "kept");
        store->SetInt("Gem", 1);
        EXPECT_TRUE(store->Save());
    }
}

// A bad row costs its own key and no more: the good rows load, the file stays where it is, and a
// warning names each key that was skipped.
TEST_F(SqlitePrefStoreTest, RowsThatDoNotMatchTheirTypeAreSkipped) {
    const Entries good = {{"Coin", std::string("100")}, {"Gem", 90}, {"PlayTime", 12.5f}};
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        Put(*store, good);
        ASSERT_TRUE(store->Save());
    }
    // type and value are pieces of SQL pasted in as they stand, quotes included, so one struct can
    // describe numbers, text, NULL and blobs.
    struct BadRow {
        const char* key;
        const char* type;
        const char* value;
    };
    // In these rows type 0 goes with an int, 1 with a float and 2 with a string. 5000000000 is
    // beyond a 32-bit int and 1e300 beyond a float, so the right storage class alone does not make
    // a value acceptable.
    const BadRow bad[] = {
        {"unknown_type", "9", "1"},
        {"negative_type", "-1", "1"},
        {"type_not_a_number", "'x'", "1"},
        {"int_as_text", "0", "'abc'"},
        {"int_too_big", "0", "5000000000"},
        {"int_as_real", "0", "1.5"},
        {"int_null", "0", "NULL"},
        {"float_as_text", "1", "'1.5'"},
        {"float_out_of_range", "1", "1e300"},
        {"string_as_int", "2", "7"},
        {"string_as_blob", "2", "x'00ff'"},
    };
    {
        RawDb raw(_path);
        for (const BadRow& row : bad) {
            raw.Exec(std::string("INSERT INTO prefs(key, type, value) VALUES('") + row.key + "', " +
                     row.type + ", " + row.value + ")");
        }
    }
    _lines.clear();
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_EQ(store->Entries(), good);
    for (const BadRow& row : bad) {
        EXPECT_TRUE(Logged(LogLevel::Warning, {"[SqlitePrefStore]", std::string("\"") + row.key + "\""}))
            << row.key;
    }
    // A skipped key can be written again.
    store->SetInt("int_as_text", 3);
    ASSERT_TRUE(store->Save());
    // Closed by hand first: a plain assignment would open the new store while the old one still
    // held the file.
    store.reset();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("int_as_text"), 3);
}

TEST_F(SqlitePrefStoreTest, CreatesMissingParentFolders) {
    // SetUp creates _dir alone, so Open has to make "a" and "b" before SQLite can create the file.
    _path = (_dir / "a" / "b" / "prefs.db").string();
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("Gem", 7);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Gem"), 7);
    EXPECT_EQ(store->Path(), _path);
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // A null value removes the variable, which is another case than setting it to an empty text.
    EnvVar(const char* name, const char* value) : _name(name) {
        // Copied, because the pointer from getenv need not survive the setenv or unsetenv below.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Not copied, so the name has to outlive the object; the string literals used here do.
    const char* _name;
    // Empty if the variable did not exist, in which case the destructor unsets it instead of
    // leaving an empty one behind.
    std::optional<std::string> _old;
};

// The flag wins over the program's own variable, that over XDG_DATA_HOME, and HOME comes last.
// Empty values count as not set, and a relative XDG path is passed over.
TEST(ResolveDataDirTest, FlagThenVariablesThenHome) {
    struct Case {
        const char* flag;
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/flag", "/own", "/xdg", "/home/p", "/flag"},
        {"", "/own", "/xdg", "/home/p", "/own"},
        {"", nullptr, "/xdg", "/home/p", "/xdg/ninechests"},
        {"", "", "/xdg", "/home/p", "/xdg/ninechests"},
        {"", nullptr, nullptr, "/home/p", "/home/p/.local/share/ninechests"},
        {"", nullptr, "", "/home/p", "/home/p/.local/share/ninechests"},
        {"", nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/ninechests"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The three guards end with each round and restore the real environment, so no case
        // inherits a variable from the one before.
        EnvVar own("NINECHESTS_DATA_DIR", c.own);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.flag), c.expected);
    }
}

}  // namespace
}  // namespace nc
