/*
 * Runs the enemy waves in one endless coroutine. The chests' levels and types add up to a grade,
 * the grade gives a wave level, and that level with the rebirth count sets how many enemies come
 * and from which kinds. Enemies are taken from the pools by kind and reset on every hand-out, and
 * the next pause starts only when no object tagged as an enemy is left. The wave state is
 * recomputed before each wave, so chest upgrades made during one count from the next.
 */
#include "field/NPCManager.h"

#include <algorithm>
#include <cmath>

#include "core/ComposeText.h"
#include "core/GameRecord.h"
#include "field/FieldLinks.h"
#include "field/Npc.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

constexpr float kGradesPerWaveLevel = 16.392857f;
constexpr float kSecondsPerSkillLevel = 0.5f;
constexpr float kPauseBase = 3.0f;
constexpr float kSpawnSeconds = 1.0f;  // between two enemies of a wave
constexpr float kPollSeconds = 1.0f;   // between two looks for enemies still out
constexpr int kRebirthBonusCap = 16;
constexpr int kRebirthsBeforeCap = 12;

// The kinds by wave level: levels up to maxLevel draw from minID to maxID.
struct KindRow {
    int maxLevel, minID, maxID;
};
// Rows must stay in rising maxLevel order, since the first that fits is taken: level 5 passes the
// rows for 2 and 4 and draws kinds 2 to 5. From level 27 on the top range applies.
constexpr KindRow kKindRows[] = {
    {2, 0, 1},   {4, 0, 3},   {6, 2, 5},   {8, 4, 7},   {10, 4, 8},  {12, 5, 9},   {14, 5, 10},
    {16, 6, 11}, {18, 7, 12}, {20, 8, 13}, {22, 8, 14}, {24, 9, 15}, {26, 10, 16},
};
constexpr NPCManager::KindRange kTopKinds{11, 17};

}  // namespace

void NPCManager::Start() {
    if (GameObject* tables = world().Find("ChestData")) _chestData = tables->GetComponent<FieldTables>();
    StartCoroutine(CR_Create_NPC());
}

int NPCManager::Find_NpcID(int itemID) {
    // Only the count is reset. Entries of the result array beyond it may be left from an earlier
    // search and must not be read.
    _npcCount_ItemFounded = 0;
    const int kinds = std::min(MAX_NPC, static_cast<int>(_npcItemID.size()));
    for (int i = 0; i < kinds; ++i) {
        const NpcItemID& drops = _npcItemID[static_cast<size_t>(i)];
        if (drops.itemID1 != itemID && drops.itemID2 != itemID) continue;
        if (_npcCount_ItemFounded >= static_cast<int>(_npcID_ItemFounded.size())) {
            // The data check allows three; a fourth would have nowhere to go.
            Log::Warning("[NPCManager] Find_NpcID() more than three kinds drop itemID = " +
                         std::to_string(itemID));
            break;
        }
        Log::Info("_npcCount_ItemFounded = " + std::to_string(_npcCount_ItemFounded));
        Log::Info("itemID = " + std::to_string(itemID));
        _npcID_ItemFounded[static_cast<size_t>(_npcCount_ItemFounded)] = i;
        ++_npcCount_ItemFounded;
    }
    // This is a found flag, not a kind or a count; the number of kinds is in
    // _npcCount_ItemFounded.
    return _npcCount_ItemFounded > 0 ? 0 : -1;
}

int NPCManager::Get_TotalChestGrade() const {
    int total = 1;
    if (!_chestData) return total;
    const int chests = _chestData->FieldChestCount();
    for (int i = 0; i < chests; ++i) {
        const int lv = _chestData->FieldChestLevel(i);
        // A chest of level 25 has grade 25 / 10 + 1 = 3, and as type 2 it adds 3 * 3 = 9. An
        // unopened level of 0 adds nothing, and neither do types outside 0 to 2.
        const int g = lv <= 0 ? 0 : lv / 10 + 1;
        const int type = _chestData->FieldChestType(i);
        if (type >= 0 && type <= 2) total += g * (type + 1);
    }
    return total;
}

int NPCManager::WaveLevel(int totalChestGrade) {
    // Single precision and the default rounding, as the wave table was tuned with.
    const float ratio = static_cast<float>(totalChestGrade) / kGradesPerWaveLevel;
    // A total of 100 gives a ratio of about 6.1, rounded to 6, so wave level 7.
    return std::max(1, static_cast<int>(std::nearbyint(ratio)) + 1);
}

int NPCManager::RebirthBonus(int rebirthCount, int waveLevel) {
    if (rebirthCount <= 0) return 0;
    // 11 rebirths give 16 and so do 12 or more, so the cap is met without a jump. The division
    // thins the bonus on higher waves: one rebirth at wave level 7 gives 6 / 2 = 3.
    const int base = rebirthCount < kRebirthsBeforeCap ? rebirthCount + 5 : kRebirthBonusCap;
    return base / (waveLevel / 4 + 1);
}

NPCManager::KindRange NPCManager::KindRangeOf(int waveLevel) {
    for (const KindRow& row : kKindRows)
        if (waveLevel <= row.maxLevel) return {row.minID, row.maxID};
    return kTopKinds;
}

float NPCManager::WavePause() const {
    const auto level = static_cast<float>(GameRecord::Instance().Skill_Level_07());
    // The level is read at each call, so a skill raised during a wave changes the very next pause.
    // A delay of 10 at level 5 waits 10 - 2 - 3 = 5 s.
    return _spawnDelay - kSecondsPerSkillLevel * (level - 1) - kPauseBase;
}

void NPCManager::SizeWave() {
    const int total = Get_TotalChestGrade();
    LogInfo(_logLine, "<color=blue>[NPCManager] totalChestLv = </color>", total);
    const int waveLevel = WaveLevel(total);
    LogInfo(_logLine, "<color=blue>[NPCManager] waveLevel = </color>", waveLevel);
    const int bonus = RebirthBonus(GameRecord::Instance().TotalRebirthCount(), waveLevel);
    LogInfo(_logLine, "<color=blue>[NPCManager] Rebirth_Add = </color>", bonus);
    const int most = bonus + waveLevel / 2 + 1;
    // The upper end is left out, hence the + 1. Wave level 7 with a bonus of 3 has most = 3 + 3 +
    // 1 = 7 and draws 1 to 7 enemies.
    npcCount = Random::Range(waveLevel / 8 + 1, most + 1);
    LogInfo(_logLine, "<color=blue>[NPCManager] NPC maxNum = </color>", most);
    const KindRange kinds = KindRangeOf(waveLevel);
    minID = kinds.minID;
    maxID = kinds.maxID;
}

void NPCManager::SpawnOne() {
    const int kind = Random::Range(minID, maxID + 1);
    if (kind < 0 || kind >= static_cast<int>(_objectPoolName_NPC.size())) {
        Log::Error("[NPCManager] CR_Create_NPC() no pool for kind " + std::to_string(kind));
        // The enemy was already taken off npcCount, so the wave is one shorter rather than stuck
        // on it.
        return;
    }
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    if (!hub) return;
    GameObject* enemy = hub->GetObjectFromPool(_objectPoolName_NPC[static_cast<size_t>(kind)], {0, 0, 0},
                                               Quaternion::Identity());
    if (!enemy) return;
    // A reused enemy still carries the finished state and health of its last life, so it must be
    // reset at each hand-out.
    if (Npc* npc = enemy->GetComponent<Npc>()) npc->Init();
}

Routine NPCManager::CR_Create_NPC() {
    co_await WaitSeconds(WavePause());
    while (true) {
        SizeWave();
        while (npcCount > 0) {
            --npcCount;
            SpawnOne();
            co_await WaitSeconds(kSpawnSeconds);
        }
        // With the wait after the last enemy, the first look comes two seconds after it was sent
        // out.
        co_await WaitSeconds(kPollSeconds);
        // An enemy counts from its hand-out to its return, its last half second included.
        while (world().FindWithTag("NPC")) co_await WaitSeconds(kPollSeconds);
        co_await WaitSeconds(WavePause());
    }
}

}  // namespace nc
