// The cloud save's text record: the whole game as typed key/value pieces taken from the store
// and the scene, and applying such a record back to the store.
//
// A record reads "STRING#Cloud_Save_Time#<time>;STRING#Coin#<digits>;INT#Gem#<n>;..."; pieces are
// separated by ";", fields by "#", and floats are written in a culture-independent form that reads
// back exactly. A record comes from outside (a cloud, a file a player edited), so applying one
// trusts nothing: a record larger than kMaxRecordBytes or not valid UTF-8 is refused whole, a
// piece of a known type whose value is missing or does not parse is skipped with a log line,
// every value goes through KeyRanges as at load, and the writes land in the store together or
// not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/LocalTime.h"
#include "platform/Prefs.h"

namespace nc {

class World;

class CloudManager : public ComponentOf<CloudManager> {
public:
    static constexpr const char* kObjectName = "CloudManager";
    // The key of an iOS key-value cloud store; this game has no iOS cloud path.
    static constexpr std::string_view CloudKey_Quillon = "CloudKey_Quillon";
    // A real record is a few kilobytes; anything near this is not one of ours.
    static constexpr size_t kMaxRecordBytes = 1024 * 1024;

    static CloudManager* instance;
    // The manager of the world: the one that woke, else the one on "CloudManager", else a new
    // "CloudManager" object with a new manager.
    static CloudManager* Instance(World& world);

    // What the record takes from the scene besides the store: how many entries each list has,
    // the guardian entries' unlock states and the guardians standing on the field.
    struct RecordShape {
        int chests = 0;           // ChestData's chests
        int collectionItems = 0;  // the collection window's count list
        int maps = 0;             // AutoGold's map entries
        int missions = 0;         // DotCheck's mission entries
        struct Unlock {
            int id = 0;
            int unlocked = 0;
        };
        std::vector<Unlock> guardianEntries;  // DotCheck's guardian entries, in order
        struct Placed {
            int id = 0, type = 0, showTime = 0;
            float x = 0, y = 0;
        };
        std::vector<Placed> placed;  // the objects tagged "Guardian", in the scene's order
    };
    static RecordShape ShapeOf(World& world);

    // The record of `store`'s values in the given shape, stamped with `now` in the culture that
    // "System_Language" picks.
    static std::string BuildRecord(const IPrefStore& store, const RecordShape& shape,
                                   const LocalDateTime& now);

    struct LoadResult {
        bool applied = false;
        std::string error;  // why the record was refused, for the player; empty when applied
        int written = 0;    // keys written (or removed as out of range)
        int skipped = 0;    // pieces of a known type that were dropped
    };
    // Applies `text` to `store` and flushes it. A refused record, or one whose flush fails,
    // leaves the store as it was.
    static LoadResult ApplyRecord(IPrefStore& store, std::string_view text);

    // Saves the game record, then builds the record from the installed store and this scene.
    std::string Save_String();
    // Applies a record to the installed store.
    LoadResult Load_String(std::string_view SaveString);
    // The record's save time (the third field of its first piece when that is a "STRING"
    // piece), else "".
    static std::string Load_String_LastSaveDate(std::string_view SaveString);

    static std::vector<uint8_t> StringToBytes(std::string_view text);
    static std::string BytesToString(const std::vector<uint8_t>& bytes);
    // Why `text` cannot be a record at all (too large, not UTF-8), or "" when it may be one.
    static std::string Refusal(std::string_view text);
    // Where `text` stops being UTF-8 (an offset), or npos when all of it is.
    static size_t InvalidUtf8At(std::string_view text);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace nc
