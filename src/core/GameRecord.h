// The game record: the one gateway to the preference keys that several components share.
//
// It holds no copies: every property reads the store when read and writes it when set, so what
// one component writes every other sees at once. Properties are named after their keys:
// Gem() reads "Gem", SetGem(v) writes it (the keys and defaults are in PrefKeys.h).
//
// Save() also persists what components hold in memory. Those components register a save step
// for the time they are on the field (see RegisterSaveStep), so the record never reaches into
// the scene itself and a new one cannot be left out.
#pragma once

#include <string>
#include <string_view>

#include "core/PrefKeys.h"
#include "platform/StepRegistry.h"

namespace nc {

class GameRecord {
public:
    // Where each save step runs in Save(), lower first. A component that keeps state in memory
    // adds its own rank here and registers its step (RegisterSaveStep).
    struct SaveRank {
        // The wallet: gold and gems ("Coin", "Gem"), then the fever taps of every chest of its
        // list that is active ("Chest_FeverTapCount"N).
        static constexpr int Click = 100;
        // Every guardian on the field: position, type and remaining time.
        static constexpr int GuardianManager = 200;
        // The play-time counter: "PlayTime".
        static constexpr int PlayTimeManager = 300;
    };
    using SaveStep = StepRegistry::Step;

    static GameRecord& Instance();
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;

    // Checks every stored value against its key's range (KeyRanges), then counts one more game
    // start; once per run, by the game manager, before the components load.
    void Init();
    // Persists what components hold in memory (the registered steps, play time included), stamps
    // "LastConnectTime" (and raises the latest time seen) and flushes the store. Never throws; a failed flush
    // is logged by the store.
    void Save();
    // Autosave: a crash or a power cut loses at most this much play.
    static constexpr float AUTOSAVE_SECONDS = 30.0f;
    // The store's backups rotate once an hour of play at most (at an autosave).
    static constexpr float BACKUP_SECONDS = 3600.0f;
    // After a purchase, a claim, a rebirth or a reward: saves at once, or at the end of this
    // frame while the autosave runs (a held buy button makes one save a frame, not one a buy).
    void SaveNow();
    // The autosave's frame: saves when SaveNow asked for it, or when AUTOSAVE_SECONDS of play
    // passed since the last save of any kind; every BACKUP_SECONDS of play it keeps a backup.
    void AutosaveTick(float deltaSeconds);
    // Whether an autosave runs its frames (then SaveNow waits for the end of the frame).
    void SetAutosaveRunning(bool running) { _autosaveRunning = running; }

    // A loaded game (a cloud record) is in the store while the scene still holds the old one in
    // memory: until the game opens again (Init, after the start scene), Save() writes nothing, or
    // the old game would be written back over the loaded one.
    void HoldSavesUntilRestart();
    bool SavesHeld() const { return _savesHeld; }

    // Deletes every key of the store and flushes it (the cheat panel's reset).
    void Reset();

    // The step a component runs during Save(), under its name (the scene object's, "Click") at
    // its rank. A component registers when it comes onto the field (OnEnable) and unregisters
    // when it leaves (OnDisable); a destroyed component's step never runs. Registering a name
    // again replaces the step; unregistering leaves a step that another owner holds (the copy
    // that replaced this one) alone. See StepRegistry.
    void RegisterSaveStep(std::string_view name, int rank, const Component& owner, SaveStep step);
    void UnregisterSaveStep(std::string_view name, const Component& owner);
    const StepRegistry& saveSteps() const { return _saveSteps; }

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

    // Reused by every array access so that composing a key allocates nothing once warm.
    std::string _keyString;
    StepRegistry _saveSteps{"[GameRecord] Save()"};
    float _secondsSinceSave = 0.0f;
    float _secondsSinceBackup = 0.0f;
    bool _saveWanted = false;
    bool _savesHeld = false;
    bool _autosaveRunning = false;
};

}  // namespace nc
