// The preference store: one flat namespace of text keys, each holding a 32-bit int, a 32-bit
// float or a string.
//
// Reads never fail: a missing key, or a key holding another type, yields the caller's default
// (the second with a warning, once per key).
// Writes go to memory at once and reach storage on Save() (the flush), which is atomic: after a
// crash storage holds the state of the last completed flush or a later one, never a mixture.
// The game reaches the installed store through the static Prefs facade.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace nc {

using PrefValue = std::variant<int, float, std::string>;

// A key read many times a frame (a flag every tap, a level every chest): the store finds its
// entry once and then reaches it directly. It still reads straight through to the store, so a
// write by anyone, under any name, is seen at once; the remembered place is dropped whenever the
// store gains or loses a key (a new key, a delete, a load) and when another store answers.
class PrefKey {
public:
    constexpr explicit PrefKey(std::string_view name) : _name(name) {}
    std::string_view name() const { return _name; }

private:
    friend class MemoryPrefStore;
    std::string_view _name;
    // The key table's layout stamp when _value was found; 0 is no table's stamp.
    mutable uint64_t _layout = 0;
    mutable const PrefValue* _value = nullptr;  // null: missing in that layout
};

// Something about the saved game that the player must be told: the store keeps a list, the game
// shows each kind once, and the report carries them.
struct StoreProblem {
    enum class Kind {
        MovedAside,   // the file failed its check and was moved aside; a fresh game started
        CannotOpen,   // the file could not be opened; progress is kept in memory only
        DiskFull,     // a flush found the disk full; kept in memory for the next flush
        FlushFailed,  // a flush failed otherwise; kept in memory for the next flush
        Restored,     // a backup replaced a damaged store
    };
    Kind kind;
    std::string path;    // the file concerned
    std::string detail;  // what went wrong, for the log and the report
};
// "moved_aside", "cannot_open", "disk_full", "flush_failed", "restored".
const char* StoreProblemName(StoreProblem::Kind kind);

class IPrefStore {
public:
    virtual ~IPrefStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    // The same read through a remembered key; a store that overrides the read by name and wants
    // to see every read overrides this one too.
    virtual int GetInt(const PrefKey& key, int defaultValue) const {
        return GetInt(key.name(), defaultValue);
    }
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    // The string under `key` without a copy, for reads that run every frame or every second. The
    // view holds until the key is next written or deleted; `defaultValue` itself otherwise.
    virtual std::string_view GetStringView(std::string_view key,
                                           std::string_view defaultValue = "") const = 0;
    virtual std::string_view GetStringView(const PrefKey& key, std::string_view defaultValue) const {
        return GetStringView(key.name(), defaultValue);
    }
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Writes `value` as the type it holds (through the three setters above).
    void Set(std::string_view key, const PrefValue& value);
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Flush to storage. Returns false (after logging) when storage refused the write; the
    // values stay in memory and the next flush tries again.
    virtual bool Save() = 0;

    // Every key with its value, in key order (the cloud record and the tools read it).
    virtual std::vector<std::pair<std::string, PrefValue>> Entries() const = 0;

    // Keeps a checked copy of what storage holds now as the newest of the backups (a store
    // without a file has none to keep). False when no backup was made.
    virtual bool Backup() { return false; }
    // Replaces what storage and memory hold with the newest backup that passes its check (the
    // store's file is kept aside). `said` tells what was done; false when nothing was restored.
    virtual bool RestoreNewestBackup(std::string& said) {
        said = "this store keeps no backups";
        return false;
    }

    // What went wrong with storage so far, each kind once, in the order it happened.
    virtual const std::vector<StoreProblem>& Problems() const = 0;
    // How many flushes wrote to storage (a memory store counts every Save()).
    virtual uint64_t FlushCount() const = 0;
};

// Keeps everything in memory; Save() does nothing. For tests and the headless host without a
// data directory.
class MemoryPrefStore : public IPrefStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    int GetInt(const PrefKey& key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") const override;
    std::string_view GetStringView(const PrefKey& key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override {
        ++_flushes;
        return true;
    }
    std::vector<std::pair<std::string, PrefValue>> Entries() const override;
    const std::vector<StoreProblem>& Problems() const override { return _problems; }
    uint64_t FlushCount() const override { return _flushes; }

protected:
    // Notes a problem with an error line (standard error in every build); a kind already noted
    // is not noted again, so a failing flush every 30 s does not flood the log.
    void AddProblem(StoreProblem::Kind kind, std::string path, std::string detail);
    uint64_t _flushes = 0;

    // Hooks for stores that persist: called after each change of a key.
    virtual void Touched(std::string_view /*key*/) {}
    virtual void Cleared() {}

    // The keys and values. Hashed, not ordered: the game reads keys by name many times a frame,
    // and an ordered map compares the long shared prefixes ("Collection_Item1...") at every step
    // (Entries() sorts). Every key added or removed, by whichever path, takes a new layout stamp
    // from one counter for all tables, so a PrefKey never trusts a place in a table that has
    // changed shape, nor in another table that happens to stand at the same address.
    class KeyTable {
    public:
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
        };
        using Map = std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>>;

        KeyTable() : _layout(NextLayout()) {}
        KeyTable(const KeyTable& other) : _map(other._map), _layout(NextLayout()) {}
        KeyTable& operator=(const KeyTable& other) {
            _map = other._map;
            _layout = NextLayout();
            return *this;
        }

        Map::iterator find(std::string_view key) { return _map.find(key); }
        Map::const_iterator find(std::string_view key) const { return _map.find(key); }
        Map::iterator begin() { return _map.begin(); }
        Map::iterator end() { return _map.end(); }
        Map::const_iterator begin() const { return _map.begin(); }
        Map::const_iterator end() const { return _map.end(); }
        size_t size() const { return _map.size(); }
        bool empty() const { return _map.empty(); }

        template <class Value>
        std::pair<Map::iterator, bool> emplace(std::string key, Value&& value) {
            auto result = _map.emplace(std::move(key), std::forward<Value>(value));
            if (result.second) _layout = NextLayout();
            return result;
        }
        template <class Value>
        std::pair<Map::iterator, bool> insert_or_assign(std::string key, Value&& value) {
            auto result = _map.insert_or_assign(std::move(key), std::forward<Value>(value));
            if (result.second) _layout = NextLayout();
            return result;
        }
        void erase(Map::iterator it) {
            _map.erase(it);
            _layout = NextLayout();
        }
        void clear() {
            _map.clear();
            _layout = NextLayout();
        }
        uint64_t layout() const { return _layout; }

    private:
        static uint64_t NextLayout();
        Map _map;
        uint64_t _layout;
    };
    KeyTable _values;

private:
    // The entry of a remembered key (found again after the table changed shape); null: missing.
    const PrefValue* Entry(const PrefKey& key) const;
    // A key read as another type than it holds reads as the default; said once per key.
    void WrongType(std::string_view key, const char* wanted) const;
    mutable std::set<std::string, std::less<>> _wrongTypeSaid;
    std::vector<StoreProblem> _problems;
};

// The store the game uses; the host installs one before building a scene.
class Prefs {
public:
    static void Install(IPrefStore* store);  // not owned; nullptr uninstalls
    static IPrefStore& Store();              // a private memory store when none is installed

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static int GetInt(const PrefKey& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetStringView(key, defaultValue);
    }
    static std::string_view GetStringView(const PrefKey& key, std::string_view defaultValue = "") {
        return Store().GetStringView(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace nc
