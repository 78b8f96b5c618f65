// The game record: the one gateway to the preference keys that several components share.
//
// It holds no copies: every property reads the store when read and writes it when set, so what
// one component writes every other sees at once. Properties are named after their keys:
// Gem() reads "Gem", SetGem(v) writes it (the keys and defaults are in PrefKeys.h).
//
// Save() also persists what components hold in memory. Those components register a save step
// for the time they are on the field (see RegisterSaveStep), so the record never reaches into
// the scene itself.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/PrefKeys.h"

namespace nc {

class GameRecord {
public:
    // Who takes part in Save(), named after their scene objects, in the order Save() asks them.
    enum class SaveParticipant {
        // The wallet: gold and gems ("Coin", "Gem"), then the fever taps of every chest of its
        // list that is active ("Chest_FeverTapCount"N).
        Click,
        // Every guardian on the field: position, type and remaining time.
        GuardianManager,
    };
    using SaveStep = std::function<void()>;

    static GameRecord& Instance();
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;

    // Counts one more game start; once per run, by the game manager.
    void Init();
    // Persists what components hold in memory, stamps "LastConnectTime", saves the play time and
    // flushes the store. Never throws; a failed flush is logged by the store.
    void Save();
    // Deletes every key of the store and flushes it (the cheat panel's reset).
    void Reset();

    // The step the participant runs during Save(). A participant registers when it comes onto
    // the field (OnEnable) and unregisters when it leaves (OnDisable); `owner` (usually the
    // component) makes sure a leaving copy does not remove the step of the one that replaced it.
    // Registering again replaces the step.
    void RegisterSaveStep(SaveParticipant participant, const void* owner, SaveStep step);
    void UnregisterSaveStep(SaveParticipant participant, const void* owner);

    // The int under the array key `keyString` + decimal `index` ("Chest_Level0"); 0 when missing.
    void SetArrayInt(std::string_view keyString, int index, int value);
    int GetArrayInt(std::string_view keyString, int index);

#define NC_GAME_RECORD_PROPERTY(name, defaultValue) \
    int name() const;                               \
    void Set##name(int value);
    NC_GAME_RECORD_INT_KEYS(NC_GAME_RECORD_PROPERTY)
#undef NC_GAME_RECORD_PROPERTY

private:
    GameRecord();
    // Composes the array key in _keyString and returns it.
    std::string_view ArrayKey(std::string_view keyString, int index);

    struct SaveSlot {
        const void* owner = nullptr;
        SaveStep step;
    };
    static constexpr size_t kSaveParticipants = 2;

    // Reused by every array access so that composing a key allocates nothing once warm.
    std::string _keyString;
    std::array<SaveSlot, kSaveParticipants> _saveSteps;
};

}  // namespace nc
