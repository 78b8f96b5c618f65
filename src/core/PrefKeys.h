// The names and defaults of the preference keys, written once so that no component retypes them.
//
// PrefKeys::X is the key text; PrefDefaults::X is what a read of the missing key yields. Array
// families ("Chest_Level" ...) are composed with a decimal index, "Chest_Level0" ... (see
// GameRecord::SetArrayInt).
#pragma once

#include <string_view>

// The keys that GameRecord reaches through one property each: the property's name is the key.
// X(name, default when missing); every one holds an int. Skill_Level_07 reads 0 until its skill
// entry seeds it with 1, unlike its neighbours.
#define NC_GAME_RECORD_INT_KEYS(X) \
    X(TutorialStep, 0)             \
    X(FeverTapCount, 0)            \
    X(IsCoinEffect, 1)             \
    X(IsGuardianMove, 1)           \
    X(IsBatterySave, 0)            \
    X(Skill_Level_01, 0)           \
    X(Skill_Level_02, 1)           \
    X(Skill_Level_03, 1)           \
    X(Skill_Level_04, 1)           \
    X(Skill_Level_05, 1)           \
    X(Skill_Level_06, 1)           \
    X(Skill_Level_07, 0)           \
    X(Skill_Level_08, 1)           \
    X(Inven_Level, 0)              \
    X(Max_Inven_Level, 10)         \
    X(Rebirth_Active_Level, 99)    \
    X(Gem, 90)                     \
    X(MagicKey, 0)                 \
    X(MagicKey_LimitedSale, 90)    \
    X(MagicKey_On, 1)              \
    X(TotalGamePlay, 0)            \
    X(TotalTapCount, 0)            \
    X(TotalRebirthCount, 0)        \
    X(Total_Chest_Open, 0)         \
    X(Total_Use_Potion, 0)         \
    X(Total_Npc_Kill, 0)           \
    X(TotalRewardAdCount, 0)       \
    X(TotalBlitzCount, 0)

namespace nc {

namespace PrefKeys {

#define NC_PREF_KEY_NAME(name, defaultValue) inline constexpr std::string_view name = #name;
NC_GAME_RECORD_INT_KEYS(NC_PREF_KEY_NAME)
#undef NC_PREF_KEY_NAME

// Keys that one component reads and writes directly.
inline constexpr std::string_view Coin = "Coin";                      // string, BigInteger digits
inline constexpr std::string_view Selected_MapId = "Selected_MapId";  // int
inline constexpr std::string_view PlayTime = "PlayTime";              // float, seconds
// int: the magic-key gift of a first run, 0 none due, 1 announced, 2 taken (see TutorialManager).
inline constexpr std::string_view Tutorial_MagicKeyGift = "Tutorial_MagicKeyGift";

// Time stamps (strings, see TimeManager).
inline constexpr std::string_view LastConnectTime = "LastConnectTime";
inline constexpr std::string_view GameStartTime = "GameStartTime";
inline constexpr std::string_view Shop_MagicKey_LastUpdateTime = "Shop_MagicKey_LastUpdateTime";
// The latest time the game has counted; never moves back (see TimeManager).
inline constexpr std::string_view LatestTimeSeen = "LatestTimeSeen";

// Sound settings (ints: 1 muted, -1 on).
inline constexpr std::string_view MUTE_MUSIC = "MUTE_MUSIC";
inline constexpr std::string_view MUTE_SOUND = "MUTE_SOUND";
inline constexpr std::string_view MutePreference = "MutePreference";
// The player's music and effect volumes (floats 0..1).
inline constexpr std::string_view VOLUME_MUSIC = "VOLUME_MUSIC";
inline constexpr std::string_view VOLUME_SOUND = "VOLUME_SOUND";

// string: the platform's name of a system language ("Korean", "English" ...).
inline constexpr std::string_view System_Language = "System_Language";

// Cloud save (strings).
inline constexpr std::string_view Cloud_Save_Time = "Cloud_Save_Time";
inline constexpr std::string_view TEST_CLOUD_SAVE = "TEST_CLOUD_SAVE";

// Array families, followed by the index in decimal.
inline constexpr std::string_view Chest_Level = "Chest_Level";                  // int, slot 0..8
inline constexpr std::string_view Chest_FeverTapCount = "Chest_FeverTapCount";  // int, slot 0..8
inline constexpr std::string_view Map_Level = "Map_Level";                      // int, map id
inline constexpr std::string_view Mission_Level = "Mission_Level";              // int, mission type
inline constexpr std::string_view Collection_Item = "Collection_Item";          // int, artifact 0..199

// Guardian families, followed by the guardian id 0..7.
inline constexpr std::string_view Guardian_Unlock = "Guardian_Unlock";      // int
inline constexpr std::string_view Guardian_Type = "Guardian_Type";          // int
inline constexpr std::string_view Guardian_PosX = "Guardian_PosX";          // float; missing: place afresh
inline constexpr std::string_view Guardian_PosY = "Guardian_PosY";          // float
inline constexpr std::string_view Guardian_ShowTime = "Guardian_ShowTime";  // int

}  // namespace PrefKeys

namespace PrefDefaults {

#define NC_PREF_KEY_DEFAULT(name, defaultValue) inline constexpr int name = defaultValue;
NC_GAME_RECORD_INT_KEYS(NC_PREF_KEY_DEFAULT)
#undef NC_PREF_KEY_DEFAULT

inline constexpr std::string_view Coin = "0";
inline constexpr int Selected_MapId = 0;
inline constexpr float PlayTime = 0.0f;
inline constexpr int MUTE_MUSIC = -1;
inline constexpr int MUTE_SOUND = -1;
inline constexpr int MutePreference = -1;
inline constexpr float VOLUME_MUSIC = 1.0f;
inline constexpr float VOLUME_SOUND = 1.0f;
inline constexpr float Guardian_PosY = -0.9f;

}  // namespace PrefDefaults

}  // namespace nc
