/*
 * Carries out the buttons of a cheat panel by changing the running game and its saved values
 * directly. Gold, gems and chest levels go through the Click component, while counters and magic
 * keys are set on GameRecord. Scene objects are looked up by name at the press, and the collection
 * window and blitz button are reached through members. Resetting the save or choosing a language
 * ends in a restart from the start scene.
 */
#include "devtools/CheatWindow.h"

#include <algorithm>
#include <string>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "field/GuardianManager.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/StartUp.h"
#include "flow/UIManager.h"
#include "online/CloudManager.h"
#include "platform/BigInteger.h"
#include "platform/GameObject.h"
#include "platform/IGameServices.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "progression/CollectionWindow.h"

namespace nc {

namespace {}  // namespace

// Searches again on each call instead of keeping a pointer. The result is null when the object or
// its component is missing, so callers test it; the warning is already logged here.
Click* CheatWindow::Wallet() const {
    GameObject* o = world().Find("Click");
    Click* click = o ? o->GetComponent<Click>() : nullptr;
    if (!click) Log::Warning("[CheatWindow] no wallet on \"Click\"");
    return click;
}

void CheatWindow::Restart() {
    RestartFromStartScene(world());
}

// The reset comes first, so that the start scene comes up on the record as Reset leaves it.
void CheatWindow::OnButton_ResetSaveData() {
    Log::Info("<color=red>[ConfigWindow] OnButton_ResetSaveData()</color>");
    GameRecord::Instance().Reset();
    Restart();
}

// `languageID` is an index into kLanguageNames, and the name is what gets stored. An id outside
// the list leaves the stored language alone, but the game restarts all the same.
void CheatWindow::OnButton_SystemLanguage(int languageID) {
    if (languageID >= 0 && languageID < static_cast<int>(kLanguageNames.size()))
        Prefs::SetString(PrefKeys::System_Language, kLanguageNames[static_cast<size_t>(languageID)]);
    Restart();
}

// Both controls are set from the one flag rather than each being flipped, so they cannot drift
// apart.
void CheatWindow::OnButton_CheatOnOff() {
    _isCheatUI_On = !_isCheatUI_On;
    for (GameObject* control : {_cheat_AutoClick, _cheat_Click100x})
        if (control) control->SetActive(_isCheatUI_On);
}

void CheatWindow::OnButton_Reset_Guardian() {
    GameObject* o = world().Find("GuardianManager");
    if (GuardianManager* manager = o ? o->GetComponent<GuardianManager>() : nullptr)
        manager->Cheat_ResetGuardian();
    else
        Log::Warning("[CheatWindow] OnButton_Reset_Guardian() no \"GuardianManager\"");
}

void CheatWindow::OnButton_AddCoin(int index) {
    // Has to precede the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(kCoinAdded.size())) return;
    if (Click* click = Wallet()) click->AddGold(BigInteger::Parse(kCoinAdded[static_cast<size_t>(index)]));
}

void CheatWindow::OnButton_AddGem() {
    if (Click* click = Wallet()) click->AddGem(kGemsAdded);
}

void CheatWindow::OnButton_LevelUpChest() {
    if (Click* click = Wallet()) click->LevelUp_Chest(kChestLevelsAdded);
}

// Adds one level per call and writes nothing once MAX_INVEN_LV is reached, which is also the upper
// bound KeyRanges allows for this key.
void CheatWindow::RaiseInventoryCeiling() {
    GameRecord& record = GameRecord::Instance();
    if (record.Max_Inven_Level() < GameConstant::MAX_INVEN_LV)
        record.SetMax_Inven_Level(record.Max_Inven_Level() + 1);
}

// Moves only the ceiling, Max_Inven_Level; Inven_Level itself is not touched here.
void CheatWindow::OnButton_LevelUp_Inven() {
    RaiseInventoryCeiling();
}

void CheatWindow::OnButton_AddItem() {
    if (!_collectionWindow) {
        Log::Warning("[CheatWindow] OnButton_AddItem() no collection");
        return;
    }
    const int slots = static_cast<int>(_collectionWindow->_collections.size());
    // Artifact ids are taken to be the positions in the collection, from 0 up. Each one draws its
    // own number of copies, which are then added one at a time.
    for (int id = 0; id < slots; ++id) {
        const int copies = Random::Range(kArtifactCopiesMin, kArtifactCopiesEnd);
        for (int k = 0; k < copies; ++k) _collectionWindow->AddCollection(id, 1);
    }
}

void CheatWindow::OnButton_AddMagicKey() {
    GameRecord& record = GameRecord::Instance();
    // SaturatingAdd keeps the sum from overflowing, then the minimum cuts it to the limit
    // KeyRanges has for MagicKey, so the next check does not clamp it.
    record.SetMagicKey(
        std::min(SaturatingAdd(record.MagicKey(), kMagicKeysAdded), GameConstant::MAX_LIMIT_GEM));
    GameObject* o = world().Find("UI Manager");
    if (UIManager* ui = o ? o->GetComponent<UIManager>() : nullptr) ui->Update_MagicKey();
}

void CheatWindow::OnButton_BlitzActive() {
    if (!_coolTimeButtonBlitz) {
        Log::Warning("[CheatWindow] OnButton_BlitzActive() no blitz button");
        return;
    }
    // The tap count is filled to the button's maximum before the blitz is started.
    GameRecord::Instance().SetFeverTapCount(_coolTimeButtonBlitz->_maxTap);
    _coolTimeButtonBlitz->StartActivate();
}

// Raises the count and the inventory ceiling without calling RebirthResets::Run, so this handler
// sets back neither gold nor chests. At the int maximum the count stays put.
void CheatWindow::OnButton_AddRebirth() {
    GameRecord& record = GameRecord::Instance();
    record.SetTotalRebirthCount(SaturatingAdd(record.TotalRebirthCount(), 1));
    RaiseInventoryCeiling();
}

void CheatWindow::OnButton_Rank_PlayerId() {
    Log::Info("[CheatWindow] OnButton_Rank_PlayerId()");
    // The scores arrive through the callback, which captures nothing and so does not need this
    // window to be alive when it runs.
    GameServices::Get().LoadScores(_leaderboardId_Items, LeaderboardStart::TopScores, kTopScores,
                                   LeaderboardCollection::Public, LeaderboardTimeSpan::AllTime,
                                   [](const std::vector<LeaderboardScore>& scores) {
                                       // An empty leaderboard and a failed request look the same
                                       // here: both arrive as an empty list.
                                       if (scores.empty()) {
                                           Log::Info("[Leaderboard] Failed to retrieved score");
                                           return;
                                       }
                                       Log::Info("Retrieved " + std::to_string(scores.size()) + " scores");
                                       for (const LeaderboardScore& s : scores) {
                                           Log::Info("# Rank = " + std::to_string(s.rank));
                                           Log::Info("# UserID = " + s.userId);
                                           Log::Info("# leaderboardID = " + s.leaderboardId);
                                           Log::Info("# formattedValue = " + s.formattedValue);
                                           Log::Info("# value = " + std::to_string(s.value));
                                           Log::Info("-----------------------------");
                                       }
                                   });
}

void CheatWindow::OnButton_UndoLoad() {
    Log::Info("<color=red>[CheatWindow] OnButton_UndoLoad()</color>");
    std::string said;
    CloudManager::Instance(world())->UndoLastLoad(said);
}

}  // namespace nc
