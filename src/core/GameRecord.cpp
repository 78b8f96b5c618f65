#include "core/GameRecord.h"

#include <charconv>
#include <exception>

#include "core/KeyRanges.h"
#include "core/TimeManager.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace nc {

namespace {

// Room for the longest family name and the digits of any int; growing past it happens once.
constexpr size_t kKeyReserve = 64;

// A save must reach the flush even when one component's part of it fails.
template <class Fn>
void Guarded(std::string_view what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("[GameRecord] Save() " + std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error("[GameRecord] Save() " + std::string(what) + " failed");
    }
}

}  // namespace

GameRecord& GameRecord::Instance() {
    static GameRecord instance;
    return instance;
}

GameRecord::GameRecord() {
    _keyString.reserve(kKeyReserve);
}

void GameRecord::Init() {
    Log::Info("<color=blue>[GameRecord] Init()</color>");
    // Before any component reads the store: whatever was saved, every value it hands out from
    // here on lies in its key's range.
    KeyRanges::CheckStore(Prefs::Store());
    SetTotalGamePlay(SaturatingAdd(TotalGamePlay(), 1));
    // A game that opens reads everything afresh: a loaded game held back no more.
    _savesHeld = false;
}

void GameRecord::Save() {
    Log::Info("<color=red>[GameRecord] Save()</color>");
    if (_savesHeld) {
        Log::Info("[GameRecord] Save() skipped: a loaded game waits for the restart");
        _secondsSinceSave = 0.0f;
        _saveWanted = false;
        return;
    }
    _saveSteps.RunAll();  // each step guarded on its own
    Guarded("LastConnectTime", [] {
        TimeManager& time = TimeManager::Instance();
        time.SaveCurrentTime(PrefKeys::LastConnectTime);
        time.MarkTimeSeen();
    });
    Guarded("flush", [] { Prefs::Save(); });
    _secondsSinceSave = 0.0f;
    _saveWanted = false;
}

void GameRecord::SaveNow() {
    if (_autosaveRunning)
        _saveWanted = true;
    else
        Save();
}

void GameRecord::AutosaveTick(float deltaSeconds) {
    _secondsSinceSave += deltaSeconds;
    _secondsSinceBackup += deltaSeconds;
    if (!_saveWanted && _secondsSinceSave < AUTOSAVE_SECONDS) return;
    Save();
    if (_secondsSinceBackup >= BACKUP_SECONDS) {
        _secondsSinceBackup = 0.0f;
        Guarded("backup", [] { Prefs::Store().Backup(); });
    }
}

void GameRecord::HoldSavesUntilRestart() {
    Log::Info("[GameRecord] saves are held until the game restarts");
    _savesHeld = true;
}

void GameRecord::Reset() {
    Prefs::DeleteAll();
    Prefs::Save();
}

void GameRecord::RegisterSaveStep(std::string_view name, int rank, const Component& owner, SaveStep step) {
    _saveSteps.Register(name, rank, owner, std::move(step));
}

void GameRecord::UnregisterSaveStep(std::string_view name, const Component& owner) {
    _saveSteps.Unregister(name, owner);
}

std::string_view GameRecord::ArrayKey(std::string_view keyString, int index) {
    _keyString.clear();
    _keyString.append(keyString);
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
    (void)ec;  // 16 characters hold any int
    _keyString.append(digits, end);
    return _keyString;
}

void GameRecord::SetArrayInt(std::string_view keyString, int index, int value) {
    Prefs::SetInt(ArrayKey(keyString, index), value);
}

int GameRecord::GetArrayInt(std::string_view keyString, int index) {
    return Prefs::GetInt(ArrayKey(keyString, index), 0);
}

namespace {
// The properties are read every tap and every frame: each key remembers its entry.
#define NC_GAME_RECORD_KEY(name, defaultValue) PrefKey name##Key{PrefKeys::name};
NC_GAME_RECORD_INT_KEYS(NC_GAME_RECORD_KEY)
#undef NC_GAME_RECORD_KEY
}  // namespace

#define NC_GAME_RECORD_PROPERTY(name, defaultValue)          \
    int GameRecord::name() const {                           \
        return Prefs::GetInt(name##Key, PrefDefaults::name); \
    }                                                        \
    void GameRecord::Set##name(int value) {                  \
        Prefs::SetInt(PrefKeys::name, value);                \
    }
NC_GAME_RECORD_INT_KEYS(NC_GAME_RECORD_PROPERTY)
#undef NC_GAME_RECORD_PROPERTY

}  // namespace nc
