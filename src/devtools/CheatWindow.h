// The developer panel: buttons that change the game state directly, for trying the game out
// (reset everything, switch the language, add gold, gems, keys, artifacts and rebirths, raise the
// chests and the inventory ceiling, fill the blitz, reset the guardians, fetch the items
// leaderboard into the log), and the switch that shows or hides the main screen's two developer
// controls (automatic clicking and hundred-fold gold per tap). The scene builds it only when the
// game runs in developer mode.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace nc {

class Click;
class CollectionWindow;
class CoolTimeButtonBlitz;
class GameObject;

class CheatWindow : public ComponentOf<CheatWindow> {
public:
    // What the buttons add.
    static constexpr int kGemsAdded = 100000;
    static constexpr int kMagicKeysAdded = 100;
    static constexpr int kChestLevelsAdded = 10;
    static constexpr int kArtifactCopiesMin = 1;   // a draw per slot, this many copies ...
    static constexpr int kArtifactCopiesEnd = 10;  // ... up to one less than this
    static constexpr int kTopScores = 10;
    // The gold of OnButton_AddCoin, by index, in decimal digits.
    static constexpr std::array<std::string_view, 4> kCoinAdded = {"10000000000", "100000000000",
                                                                   "1000000000000000", "1000000000000000000"};
    // The stored name of each language id of OnButton_SystemLanguage.
    static constexpr std::array<std::string_view, 14> kLanguageNames = {"Korean",
                                                                        "English",
                                                                        "Japanese",
                                                                        "German",
                                                                        "French",
                                                                        "Portuguese",
                                                                        "Italian",
                                                                        "Spanish",
                                                                        "Russian",
                                                                        "ChineseSimplified",
                                                                        "ChineseTraditional",
                                                                        "Thai",
                                                                        "Vietnamese",
                                                                        "Indonesian"};

    // Scene values.
    GameObject* _cheat_AutoClick = nullptr;
    GameObject* _cheat_Click100x = nullptr;
    CollectionWindow* _collectionWindow = nullptr;
    CoolTimeButtonBlitz* _coolTimeButtonBlitz = nullptr;
    // Configuration: the leaderboard OnButton_Rank_PlayerId reads.
    std::string _leaderboardId_Items;

    // Whether the two developer controls show; they do when the panel is made.
    bool _isCheatUI_On = true;

    void OnButton_ResetSaveData();
    void OnButton_SystemLanguage(int languageID);
    void OnButton_CheatOnOff();
    void OnButton_Reset_Guardian();
    void OnButton_AddCoin(int index);
    void OnButton_AddGem();
    void OnButton_LevelUpChest();
    void OnButton_LevelUp_Inven();
    void OnButton_AddItem();
    void OnButton_AddMagicKey();
    void OnButton_BlitzActive();
    void OnButton_AddRebirth();
    void OnButton_Rank_PlayerId();
    // Puts back the game as it stood before the last cloud or clipboard load (the newest backup
    // record) and restarts; with no backup it only logs.
    void OnButton_UndoLoad();

private:
    // The game read afresh: the surviving managers go and the start scene loads again.
    void Restart();
    Click* Wallet() const;
    static void RaiseInventoryCeiling();
};

}  // namespace nc
