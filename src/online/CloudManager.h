// The cloud save: the whole game as one text record of typed key/value pieces taken from the
// store and the scene, kept in the game services' saved game "game_save_data" and applied back to
// the store, after which the game restarts from its start scene. The manager drives the save and
// load boxes of the UI manager through their states, signs the player in when needed, keeps the
// back key off while a read record waits for the player's answer, and every failure (sign-in,
// open, read, commit, a request while another is in flight) closes its box with a short alert.
// Before a record is applied, the game as it stood is kept as a backup record (RecordBackups).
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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefKeys.h"
#include "platform/Component.h"
#include "platform/LocalTime.h"
#include "platform/Prefs.h"

namespace nc {

class MessageBox_Cloud;
class UIManager;
class World;
enum class SavedGameStatus;

class CloudManager : public ComponentOf<CloudManager> {
public:
    static constexpr const char* kObjectName = "CloudManager";
    // The key of an iOS key-value cloud store; this game has no iOS cloud path.
    static constexpr std::string_view CloudKey_Quillon = "CloudKey_Quillon";
    // A real record is a few kilobytes; anything near this is not one of ours.
    static constexpr size_t kMaxRecordBytes = 1024 * 1024;

    // The one saved game of the game in the cloud.
    static constexpr const char* kSaveName = "game_save_data";
    // The record of the developer mode, kept in the store.
    static constexpr std::string_view kTestSaveKey = PrefKeys::TEST_CLOUD_SAVE;
    // Alerts of the failures, and how long they stay up.
    static constexpr const char* kAlertFailed = "CLOUD_FAILED";
    static constexpr const char* kAlertSignInFailed = "CLOUD_SIGNIN_FAILED";
    static constexpr const char* kAlertCopied = "CLOUD_COPIED";
    static constexpr const char* kAlertCopyFailed = "CLOUD_COPY_FAILED";
    static constexpr const char* kAlertClipboardEmpty = "CLOUD_CLIPBOARD_EMPTY";
    static constexpr const char* kTextRefused = "CLOUD_LOAD_REFUSED";
    static constexpr const char* kTextLastSave = "CLOUD_LAST_SAVE";
    static constexpr float kAlertSeconds = 2.0f;
    static constexpr float kSignInNoticeSeconds = 10.0f;
    static constexpr float kTestLoadSeconds = 1.0f;

    static CloudManager* instance;

    // A save or load request is in flight (read by anyone, set only here).
    bool isProcessing = false;
    // The record being saved, or the one last read.
    std::string loadedData;
    // Scene value: the developer mode, in which save and load use a record kept in the store.
    bool _OfflineTest = false;
    std::string _test_SaveString;

    // --- the save box's buttons ---
    void OnButton_Save();
    void OnButton_Save_Yes();
    void OnButton_Save_No();
    void OnButton_Save_Complete();
    void OnButton_Save_BlackScreen();
    // --- the load box's buttons ---
    void OnButton_Load();
    void OnButton_Load_Yes();
    void OnButton_Load_No();
    void OnButton_Load_BlackScreen();
    void OnButton_Load_Complete();
    // --- the settings window's clipboard buttons: the record as text, out and in ---
    void OnButton_CopyToClipboard();
    void OnButton_PasteFromClipboard();

    void SaveToCloud();
    void SaveToCloud(std::string dataToSave);
    void LoadFromCloud();
    void LoadFromCloud(std::function<void(const std::string&)> afterLoadAction);
    // Signs the player in, then repeats the request: 1 a save, 2 a load.
    void Login(int Type);
    void Test_Save();
    void Test_Load();
    // Developer tools: the platform's saved-game picker, and opening a saved game by name; both
    // only log what they find.
    void ShowSelectUI();
    void OpenSavedGame(const std::string& filename);
    // This game has no iOS cloud path.
    void iCloud_Load() {}
    void iCloud_Save(const std::string&) {}

    // Applies the newest backup record (the game as it stood before the last load), forgets it,
    // and restarts the game; false when there is none or it cannot be applied (then nothing
    // changes).
    bool UndoLastLoad(std::string& said);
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

private:
    MessageBox_Cloud* SaveBox() const;
    MessageBox_Cloud* LoadBox() const;
    UIManager* FindUIManager() const;
    void SetBackKey(bool enabled);
    void Alert(const char* key);
    // A request that failed: logged before, its box closes with an alert.
    void Fail(MessageBox_Cloud* box, const char* alertKey);
    // A record that arrived (cloud or clipboard): its save time and the question, or the
    // reason it cannot be loaded.
    void OfferRecord(std::string text);
    void ShowRefusal(const std::string& reason);
    // Drops the main scene and starts again from "start", which reads everything afresh.
    void Restart();
    void ProcessCloudData(const std::vector<uint8_t>& bytes);
    Routine LoadFromCloudRoutin(std::function<void(const std::string&)> afterLoadAction);
    Routine CO_Close_GoogleLogin();
    Routine CO_Test_Save();
    Routine CO_Test_Load();
    // The record waiting for OnButton_Load_Yes cannot be loaded (shown in the box); the box's OK
    // then only closes it.
    bool _loadRefused = false;
};

}  // namespace nc
