#include "core/GameRecord.h"

#include <charconv>
#include <exception>

#include "core/PlayTimeManager.h"
#include "core/TimeManager.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace nc {

namespace {

// Room for the longest family name and the digits of any int; growing past it happens once.
constexpr size_t kKeyReserve = 64;

std::string_view ParticipantName(GameRecord::SaveParticipant participant) {
    switch (participant) {
        case GameRecord::SaveParticipant::Click:
            return "Click";
        case GameRecord::SaveParticipant::GuardianManager:
            return "GuardianManager";
    }
    return "?";
}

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
    SetTotalGamePlay(TotalGamePlay() + 1);
}

void GameRecord::Save() {
    Log::Info("<color=red>[GameRecord] Save()</color>");
    for (size_t i = 0; i < _saveSteps.size(); ++i) {
        if (!_saveSteps[i].step) continue;
        // A copy, so that a step may unregister itself while it runs.
        SaveStep step = _saveSteps[i].step;
        Guarded(ParticipantName(static_cast<SaveParticipant>(i)), step);
    }
    Guarded("LastConnectTime", [] { TimeManager::Instance().SaveCurrentTime(PrefKeys::LastConnectTime); });
    Guarded("PlayTime", [] {
        if (PlayTimeManager::Instance) PlayTimeManager::Instance->Save();
    });
    Guarded("flush", [] { Prefs::Save(); });
}

void GameRecord::Reset() {
    Prefs::DeleteAll();
    Prefs::Save();
}

void GameRecord::RegisterSaveStep(SaveParticipant participant, const void* owner, SaveStep step) {
    SaveSlot& slot = _saveSteps[static_cast<size_t>(participant)];
    slot.owner = owner;
    slot.step = std::move(step);
}

void GameRecord::UnregisterSaveStep(SaveParticipant participant, const void* owner) {
    SaveSlot& slot = _saveSteps[static_cast<size_t>(participant)];
    if (slot.owner != owner) return;
    slot.owner = nullptr;
    slot.step = nullptr;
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

#define NC_GAME_RECORD_PROPERTY(name, defaultValue)               \
    int GameRecord::name() const {                                \
        return Prefs::GetInt(PrefKeys::name, PrefDefaults::name); \
    }                                                             \
    void GameRecord::Set##name(int value) {                       \
        Prefs::SetInt(PrefKeys::name, value);                     \
    }
NC_GAME_RECORD_INT_KEYS(NC_GAME_RECORD_PROPERTY)
#undef NC_GAME_RECORD_PROPERTY

}  // namespace nc
