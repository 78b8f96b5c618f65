/*
 * Keeps typed preference values in an in-memory hash table, reached by text or through a PrefKey
 * that remembers where its entry lives. A read finds the entry, checks which type it holds and
 * otherwise falls back to the caller's default; a set changes the table and then calls a hook
 * through which a derived store can learn of it. The table's layout stamp ties both sides
 * together: it changes when keys come or go, which marks remembered places as stale. The static
 * facade forwards to the installed store, or to a private one in memory.
 */
#include "platform/Prefs.h"

#include <algorithm>
#include <atomic>

#include "platform/Log.h"

namespace nc {

// Lookups hash the string_view itself (a transparent hash and std::equal_to<>), so that a key
// finds its entry without building a std::string: reads and rewrites of existing keys allocate
// nothing.

int MemoryPrefStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Types are never converted: a key holding the float 3.0 reads here as defaultValue, not 3.
    const int* value = std::get_if<int>(&it->second);
    if (!value) WrongType(key, "an int");
    return value ? *value : defaultValue;
}

// A missing key is remembered too, as null under the current stamp. If a key was missing at stamp
// 5 and a set adds it, the table takes a higher stamp, so the next read searches again.
// Overwriting a value keeps the stamp, because the map's elements stay where they are and the
// pointer already sees the new value, even one of another type.
const PrefValue* MemoryPrefStore::Entry(const PrefKey& key) const {
    if (key._layout != _values.layout()) {
        auto it = _values.find(key._name);
        key._value = it == _values.end() ? nullptr : &it->second;
        key._layout = _values.layout();
    }
    return key._value;
}

int MemoryPrefStore::GetInt(const PrefKey& key, int defaultValue) const {
    const PrefValue* entry = Entry(key);
    if (!entry) return defaultValue;
    const int* value = std::get_if<int>(entry);
    if (!value) WrongType(key._name, "an int");
    return value ? *value : defaultValue;
}

std::string_view MemoryPrefStore::GetStringView(const PrefKey& key, std::string_view defaultValue) const {
    const PrefValue* entry = Entry(key);
    if (!entry) return defaultValue;
    if (const std::string* value = std::get_if<std::string>(entry)) return *value;
    WrongType(key._name, "a string");
    return defaultValue;
}

uint64_t MemoryPrefStore::KeyTable::NextLayout() {
    // Atomic: stores may be made on other threads (the tools' copies), though each is used on one.
    static std::atomic<uint64_t> last{0};
    // fetch_add returns the old count, so the first stamp is 1 and a fresh PrefKey, at 0, matches
    // no table. Relaxed order is enough because only uniqueness matters.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    if (!value) WrongType(key, "a float");
    return value ? *value : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return std::string(GetStringView(key, defaultValue));
}

std::string_view MemoryPrefStore::GetStringView(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
        WrongType(key, "a string");
    }
    return defaultValue;
}

void MemoryPrefStore::SetInt(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        // Assigning in place also replaces a value of another type, and remembered keys stay
        // valid.
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    Touched(key);
}

void MemoryPrefStore::SetFloat(std::string_view key, float value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    Touched(key);
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::string(value));
    } else if (std::string* current = std::get_if<std::string>(&it->second)) {
        current->assign(value.data(), value.size());  // reuses the buffer when it is big enough
    } else {
        it->second = std::string(value);
    }
    Touched(key);
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    Touched(key);  // first: key may view the entry's own text
    // Frees the entry and takes a new stamp, so no PrefKey follows its old pointer.
    _values.erase(it);
}

void MemoryPrefStore::DeleteAll() {
    _values.clear();
    // One call stands for the whole table; Touched is not called for each key.
    Cleared();
}

void IPrefStore::Set(std::string_view key, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value))
        SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        SetFloat(key, *f);
    else
        SetString(key, std::get<std::string>(value));
}

std::vector<std::pair<std::string, PrefValue>> MemoryPrefStore::Entries() const {
    std::vector<std::pair<std::string, PrefValue>> entries(_values.begin(), _values.end());
    // Plain character order, so "Item10" comes before "Item2".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

void MemoryPrefStore::WrongType(std::string_view key, const char* wanted) const {
    // Keyed by name alone: after a warning about an int, a wrong float read of the same key stays
    // silent.
    if (_wrongTypeSaid.find(key) != _wrongTypeSaid.end()) return;
    _wrongTypeSaid.emplace(key);
    Log::Warning("[Prefs] key \"" + std::string(key) + "\" does not hold " + wanted +
                 "; it reads as its default");
}

void MemoryPrefStore::AddProblem(StoreProblem::Kind kind, std::string path, std::string detail) {
    for (const StoreProblem& p : _problems)
        if (p.kind == kind) return;
    Log::Error("[Prefs] saved game problem (" + std::string(StoreProblemName(kind)) + ") with \"" + path +
               "\": " + detail);
    // Moved only after the log line has used both strings.
    _problems.push_back({kind, std::move(path), std::move(detail)});
}

const char* StoreProblemName(StoreProblem::Kind kind) {
    switch (kind) {
        case StoreProblem::Kind::MovedAside:
            return "moved_aside";
        case StoreProblem::Kind::CannotOpen:
            return "cannot_open";
        case StoreProblem::Kind::DiskFull:
            return "disk_full";
        case StoreProblem::Kind::FlushFailed:
            return "flush_failed";
        case StoreProblem::Kind::Restored:
            return "restored";
    }
    return "unknown";
}

namespace {
IPrefStore* g_installed = nullptr;
}

void Prefs::Install(IPrefStore* store) {
    g_installed = store;
}

IPrefStore& Prefs::Store() {
    if (g_installed) return *g_installed;
    // Built on the first call with no store installed and kept until the program ends. Its values
    // are not carried over to a store installed later, but show again after Install(nullptr).
    static MemoryPrefStore fallback;
    return fallback;
}

}  // namespace nc
