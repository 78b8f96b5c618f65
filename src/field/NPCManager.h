// The enemy waves: an endless routine that waits, sizes a wave from the chests' levels and the
// rebirths, sends its enemies out one a second from their kinds' pools, and waits until the
// field is clear before the next. Also answers which kinds drop an artifact.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace nc {

class FieldTables;

// The two artifacts one enemy kind can drop.
struct NpcItemID {
    int itemID1 = -1;
    int itemID2 = -1;
};

class NPCManager : public ComponentOf<NPCManager> {
public:
    static constexpr int MAX_NPC = 18;

    // Scene values, one entry per kind in kind order.
    std::vector<const GameObject*> _templates_NPC;
    float _spawnDelay = 3;  // seconds
    std::vector<std::string> _objectPoolName_NPC;
    std::vector<NpcItemID> _npcItemID;
    std::vector<std::string> _sprite_Npc;

    // Set by code.
    FieldTables* _chestData = nullptr;  // "ChestData", found at start
    int _npcCount_ItemFounded = 0;
    std::array<int, 3> _npcID_ItemFounded{};

    // The wave routine's state: enemies still to send out in this wave, and the kinds it
    // draws from (both ends included).
    int npcCount = 0;
    int minID = 0;
    int maxID = 1;

    // The kinds of one wave level (both ends included).
    struct KindRange {
        int minID, maxID;
    };
    static KindRange KindRangeOf(int waveLevel);
    // The wave level of a total chest grade: the nearest integer to it / 16.392857 (a tie to
    // the even one) plus one, at least 1.
    static int WaveLevel(int totalChestGrade);
    // The extra enemies a wave may hold after rebirthCount rebirths.
    static int RebirthBonus(int rebirthCount, int waveLevel);

    // Which kinds drop the artifact: 0 with the kinds in _npcID_ItemFounded, -1 if none.
    int Find_NpcID(int itemID);
    int Get_TotalChestGrade() const;
    // Seconds to wait before sizing the next wave, at the enemy-interval skill's level now.
    float WavePause() const;

    void Start() override;

private:
    Routine CR_Create_NPC();
    // Sizes the next wave: npcCount and the kind range.
    void SizeWave();
    void SpawnOne();

    std::string _logLine;  // the wave's debug lines, composed without allocating once grown
};

}  // namespace nc
