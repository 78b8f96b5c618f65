/*
 * Turns the saved game into one text and back, and carries that text to and from the cloud save,
 * the clipboard and a local test key. Saving writes the game record first, builds the text from
 * the store and the scene's counts, then uploads it. Loading shows the incoming text's save time
 * for confirmation, keeps a backup of the present game, applies the text and restarts from the
 * start scene. isProcessing lets one save or load request run at a time, and _loadRefused tells
 * the closing button whether a restart is due.
 */
#include "online/CloudManager.h"

#include <charconv>
#include <iomanip>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "core/PrefKeys.h"
#include "core/TimeManager.h"
#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "field/Guardian.h"
#include "flow/EscapeGame.h"
#include "flow/MessageBox_Cloud.h"
#include "flow/StartUp.h"
#include "flow/UIManager.h"
#include "online/GooglePlayManager.h"
#include "platform/GameObject.h"
#include "platform/IGameServices.h"
#include "platform/Log.h"
#include "platform/RecordBackups.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/CollectionWindow.h"
#include "progression/DotCheck.h"
#include "progression/GuardianButton.h"
#include "services/LocalizationManager.h"

namespace nc {

CloudManager* CloudManager::instance = nullptr;

namespace {

constexpr int kSkillCount = 8;

// Nine significant digits bring every float back bit for bit, whatever the device's locale.
std::string FloatText(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(9) << value;
    return out.str();
}

// The whole text must be one number that fits an int: "12" and "-12" pass, while "", " 12", "+12",
// "12x" and "2147483648" give nullopt. Without the check on ptr, "12x" would pass as 12.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    // A stream skips leading blanks by itself, so they are refused here to keep this as strict as
    // ParseInt.
    if (text.empty() || text.find_first_of(" \t\n\r") != std::string_view::npos) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value;
    // Anything left after the number refuses the text: "1,5" stops at the comma with 1 read, and
    // the peek finds the rest.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return value;
}

// Collects the pieces of a record. Each call puts its ';' in front, so Int("A", 3) adds ";INT#A#3"
// and the very first piece has to be written by hand without one. Nothing is escaped: a key or
// value that held ';' or '#' would be cut apart when the record is read back.
struct RecordWriter {
    std::string text;
    void Int(std::string_view key, int value) {
        text += ";INT#";
        text += key;
        text += '#';
        text += std::to_string(value);
    }
    void Int(std::string_view family, int index, int value) {
        Int(std::string(family) + std::to_string(index), value);
    }
    void Float(std::string_view key, float value) {
        text += ";FLOAT#";
        text += key;
        text += '#';
        text += FloatText(value);
    }
    void String(std::string_view key, std::string_view value) {
        text += ";STRING#";
        text += key;
        text += '#';
        text += value;
    }
};

std::string Key(std::string_view family, int index) {
    return std::string(family) + std::to_string(index);
}

// Keeps empty parts, so "a##b" gives "a", "" and "b", and an empty text gives one empty part. The
// result thus has at least one element, which lets callers read index 0 unchecked. The parts are
// views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
        if (to == std::string_view::npos) return parts;
        from = to + 1;
    }
}

// A piece as it goes into the log: short, whatever the record held.
std::string Shown(std::string_view piece) {
    constexpr size_t kShown = 80;
    if (piece.size() <= kShown) return std::string(piece);
    return std::string(piece.substr(0, kShown)) + "...";
}

}  // namespace

// The search by name covers a manager whose Awake has not run yet, since only Awake fills
// `instance`; without it a second manager would be created under the same name.
CloudManager* CloudManager::Instance(World& world) {
    if (instance) return instance;
    if (GameObject* o = world.Find(kObjectName))
        if (auto* manager = o->GetComponent<CloudManager>()) return manager;
    return world.CreateObject(kObjectName)->AddComponent<CloudManager>();
}

// The first manager to wake stays the shared one. A later one neither replaces it nor clears it
// when destroyed, because OnDestroy compares before it resets.
void CloudManager::Awake() {
    if (!instance) instance = this;
}

void CloudManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Reads from the scene how many entries each numbered key family has, since the store alone does
// not tell BuildRecord where to stop. An object or component that is not in the scene leaves its
// count at 0 or its list empty, and the record then holds no pieces of that family.
CloudManager::RecordShape CloudManager::ShapeOf(World& world) {
    RecordShape shape;
    if (GameObject* o = world.Find("ChestData"))
        if (auto* chests = o->GetComponent<ChestData>())
            shape.chests = static_cast<int>(chests->_chests.size());
    if (GameObject* o = world.Find("AutoGold"))
        if (auto* autoGold = o->GetComponent<AutoGold>()) {
            shape.maps = static_cast<int>(autoGold->mapItems.size());
            if (auto* window = ComponentAs<CollectionWindow>(autoGold->_collectionWindow))
                shape.collectionItems = static_cast<int>(window->_collectionCounts.size());
        }
    if (GameObject* o = world.Find("DotCheck"))
        if (auto* dots = o->GetComponent<DotCheck>()) {
            shape.missions = static_cast<int>(dots->_buttons_Mission.size());
            for (GameObject* entry : dots->_buttons_Guardian)
                if (auto* button = entry ? entry->GetComponent<GuardianButton>() : nullptr)
                    shape.guardianEntries.push_back({button->_Guardian_ID, button->_IsUnlock});
        }
    std::vector<GameObject*> guardians;
    world.FindGameObjectsWithTag("Guardian", guardians);
    for (GameObject* o : guardians)
        if (auto* guardian = o->GetComponent<Guardian>()) {
            const Vector3 at = o->transform().position();
            shape.placed.push_back({guardian->_Id, guardian->_Type, guardian->_showTime, at.x, at.y});
        }
    return shape;
}

// Depends on nothing but its arguments, so the same store, shape and time give the same text. The
// caller must have saved the game beforehand, because values are taken from the store and, apart
// from the guardians, not from the running scene.
std::string CloudManager::BuildRecord(const IPrefStore& store, const RecordShape& shape,
                                      const LocalDateTime& now) {
    namespace K = PrefKeys;
    namespace D = PrefDefaults;
    RecordWriter w;
    // The save time has to be the first piece: Load_String_LastSaveDate looks at no other. It is
    // written in the date format of the stored language.
    w.text = "STRING#";
    w.text += K::Cloud_Save_Time;
    w.text += '#';
    w.text += now.ToCultureString(CultureOfLanguage(store.GetString(K::System_Language)));
    w.String(K::Coin, store.GetString(K::Coin, D::Coin));
    w.Int(K::Gem, store.GetInt(K::Gem, D::Gem));
    for (int i = 0; i < shape.chests; ++i) {
        w.Int(K::Chest_Level, i, store.GetInt(Key(K::Chest_Level, i)));
        w.Int(K::Chest_FeverTapCount, i, store.GetInt(Key(K::Chest_FeverTapCount, i)));
    }
    for (int j = 0; j < shape.collectionItems; ++j)
        w.Int(K::Collection_Item, j, store.GetInt(Key(K::Collection_Item, j)));
    // These keys count from 1 and have a zero before the digit, so the loop runs from
    // Skill_Level_01 to Skill_Level_08, unlike the families around it, which start at index 0.
    for (int s = 1; s <= kSkillCount; ++s) {
        const std::string key = std::string("Skill_Level_0") + std::to_string(s);
        w.Int(key, store.GetInt(key, 0));
    }
    for (int i = 0; i < shape.maps; ++i) w.Int(K::Map_Level, i, store.GetInt(Key(K::Map_Level, i)));
    w.Int(K::Selected_MapId, store.GetInt(K::Selected_MapId, D::Selected_MapId));
    for (int l = 0; l < shape.missions; ++l)
        w.Int(K::Mission_Level, l, store.GetInt(Key(K::Mission_Level, l)));
    const std::pair<std::string_view, int> counters[] = {
        {K::TotalTapCount, D::TotalTapCount},           {K::Total_Chest_Open, D::Total_Chest_Open},
        {K::Total_Use_Potion, D::Total_Use_Potion},     {K::Total_Npc_Kill, D::Total_Npc_Kill},
        {K::TotalRewardAdCount, D::TotalRewardAdCount}, {K::TotalBlitzCount, D::TotalBlitzCount},
        {K::TotalRebirthCount, D::TotalRebirthCount},   {K::TotalGamePlay, D::TotalGamePlay},
    };
    for (auto [key, fallback] : counters) w.Int(key, store.GetInt(key, fallback));
    w.Int(K::MUTE_MUSIC, store.GetInt(K::MUTE_MUSIC, D::MUTE_MUSIC));
    w.Int(K::MUTE_SOUND, store.GetInt(K::MUTE_SOUND, D::MUTE_SOUND));
    w.Int(K::IsCoinEffect, store.GetInt(K::IsCoinEffect, D::IsCoinEffect));
    w.Float(K::PlayTime, store.GetFloat(K::PlayTime, D::PlayTime));
    const std::pair<std::string_view, int> properties[] = {
        {K::MagicKey, D::MagicKey},           {K::MagicKey_LimitedSale, D::MagicKey_LimitedSale},
        {K::FeverTapCount, D::FeverTapCount}, {K::Rebirth_Active_Level, D::Rebirth_Active_Level},
        {K::Inven_Level, D::Inven_Level},     {K::Max_Inven_Level, D::Max_Inven_Level},
        {K::TutorialStep, D::TutorialStep},
    };
    for (auto [key, fallback] : properties) w.Int(key, store.GetInt(key, fallback));
    // Every entry's time reads 0 here; the guardians still on the field put theirs back below,
    // since pieces are applied in order.
    for (const RecordShape::Unlock& entry : shape.guardianEntries) {
        w.Int(K::Guardian_Unlock, entry.id, entry.unlocked);
        w.Int(K::Guardian_ShowTime, entry.id, 0);
    }
    // Type and position are written for placed guardians alone. For the others the record has no
    // such keys, and loading it leaves what the store holds under them. An entry 3 whose guardian
    // is placed with time 40 appears twice, first with 0 and then with 40, and the later piece
    // wins.
    for (const RecordShape::Placed& g : shape.placed) {
        w.Int(K::Guardian_Type, g.id, g.type);
        w.Int(K::Guardian_ShowTime, g.id, g.showTime);
        w.Float(Key(K::Guardian_PosX, g.id), g.x);
        w.Float(Key(K::Guardian_PosY, g.id), g.y);
    }
    // The text is a member of a local object, which a plain return would copy; the move hands the
    // buffer over instead.
    return std::move(w.text);
}

// Works in four stages: refuse the text as a whole, turn its pieces into a list of writes,
// remember the old values, then write and flush. A bad piece is skipped and counted while the rest
// go on, but a failure while writing or flushing puts the old values back. `applied` is true only
// when all stages have passed.
CloudManager::LoadResult CloudManager::ApplyRecord(IPrefStore& store, std::string_view text) {
    Log::Info("[CloudManager] Load_String()");
    LoadResult result;
    result.error = Refusal(text);
    if (!result.error.empty()) {
        Log::Warning("[CloudManager] Load_String() refused: " + result.error);
        return result;
    }

    // Everything is read and checked before the store is touched.
    std::vector<std::pair<std::string, std::optional<PrefValue>>> writes;  // nullopt: remove
    const std::vector<std::string_view> pieces = Split(text, ';');
    for (size_t n = 0; n < pieces.size(); ++n) {
        const std::vector<std::string_view> fields = Split(pieces[n], '#');
        const std::string_view type = fields[0];
        // Pieces of an unknown type are passed over silently and do not count as skipped.
        if (type != "INT" && type != "FLOAT" && type != "STRING") continue;
        auto skip = [&](const char* why) {
            ++result.skipped;
            Log::Warning("[CloudManager] Load_String() skipped piece " + std::to_string(n) + " \"" +
                         Shown(pieces[n]) + "\": " + why);
        };
        // A piece needs type, key and value: "INT#A" has two fields and is skipped, while "INT#A#"
        // has three and fails later as a number. For STRING an empty third field is a valid empty
        // value. Fields after the third are ignored.
        if (fields.size() < 3) {
            skip("it has no value");
            continue;
        }
        if (fields[1].empty()) {
            skip("it has no key");
            continue;
        }
        PrefValue value;
        if (type == "INT") {
            const auto i = ParseInt(fields[2]);
            if (!i) {
                skip("the value is not a 32-bit integer");
                continue;
            }
            value = *i;
        } else if (type == "FLOAT") {
            const auto f = ParseFloat(fields[2]);
            if (!f) {
                skip("the value is not a number");
                continue;
            }
            value = *f;
        } else {
            value = std::string(fields[2]);
        }
        const std::string key(fields[1]);
        // Well-formed text can still hold a value the game cannot use, so each key is checked
        // against its range. The outcome is the value as read, a repaired one, or a removal;
        // repaired and removed keys are logged but do not add to `skipped`.
        KeyRanges::Verdict verdict = KeyRanges::Check(key, value);
        switch (verdict.action) {
            case KeyRanges::Verdict::Action::Keep:
                writes.emplace_back(key, std::move(value));
                break;
            case KeyRanges::Verdict::Action::Replace:
                Log::Warning("[CloudManager] Load_String() \"" + key + "\" " + verdict.reason + "; repaired");
                writes.emplace_back(key, std::move(verdict.value));
                break;
            case KeyRanges::Verdict::Action::Remove:
                Log::Warning("[CloudManager] Load_String() \"" + key + "\" " + verdict.reason +
                             "; it reads as its default");
                writes.emplace_back(key, std::nullopt);
                break;
        }
    }

    // The store as it was, for the keys about to change, so that a failed flush can be undone.
    std::map<std::string, std::optional<PrefValue>, std::less<>> before;
    {
        // Copied into a map because the entries are searched once per write. The snapshot must be
        // complete before the first write, or it would record new values as old ones.
        const auto entries = store.Entries();
        const std::map<std::string, PrefValue, std::less<>> all(entries.begin(), entries.end());
        for (const auto& [key, value] : writes) {
            const auto it = all.find(key);
            // A key that occurs twice in the record is remembered once, since emplace keeps the
            // first. A key absent from the store is kept as nullopt, which makes undo delete it
            // again instead of leaving the new value.
            before.emplace(key, it == all.end() ? std::nullopt : std::optional<PrefValue>(it->second));
        }
    }
    auto write = [&store](const std::string& key, const std::optional<PrefValue>& value) {
        if (value)
            store.Set(key, *value);
        else
            store.DeleteKey(key);
    };
    auto undo = [&] {
        for (const auto& [key, value] : before) write(key, value);
    };
    try {
        // Goes in record order, so the last piece for a repeated key decides.
        for (const auto& [key, value] : writes) write(key, value);
    } catch (const std::exception& e) {
        undo();
        result.error = std::string("the record could not be applied: ") + e.what();
        Log::Error("[CloudManager] Load_String() " + result.error);
        return result;
    }
    // The writes above have already changed the store by the time the flush reports failure, so
    // the old values must go back or the game would run on with a record that was never saved.
    if (!store.Save()) {
        undo();
        result.error = "the saved game could not be written; nothing was changed";
        Log::Error("[CloudManager] Load_String() " + result.error);
        return result;
    }
    result.applied = true;
    // Counts the writes made, including removals, and counts a repeated key each time.
    result.written = static_cast<int>(writes.size());
    return result;
}

// The game record is saved before the store is read; in the other order the text would miss
// whatever has changed since the last save.
std::string CloudManager::Save_String() {
    GameRecord::Instance().Save();
    std::string record = BuildRecord(Prefs::Store(), ShapeOf(world()), LocalTime::Now());
    Log::Info("[CloudManager] SaveString = " + record);
    return record;
}

CloudManager::LoadResult CloudManager::Load_String(std::string_view SaveString) {
    return ApplyRecord(Prefs::Store(), SaveString);
}

// Reads the third field of the first piece, so a text starting "STRING#key#time;" gives "time".
// The key's name is not checked. Any other beginning gives an empty string, and the callers then
// show no date.
std::string CloudManager::Load_String_LastSaveDate(std::string_view SaveString) {
    const std::vector<std::string_view> pieces = Split(SaveString, ';');
    Log::Info("[CloudManager] splitString Count =" + std::to_string(pieces.size()));
    const std::vector<std::string_view> fields = Split(pieces[0], '#');
    if (fields[0] == "STRING" && fields.size() >= 3) return std::string(fields[2]);
    return "";
}

std::vector<uint8_t> CloudManager::StringToBytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string CloudManager::BytesToString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Gives the reason a text cannot be taken as a whole, or an empty string when it can. The length
// is tested first so that an oversized text is not scanned byte by byte. An empty text passes both
// tests.
std::string CloudManager::Refusal(std::string_view text) {
    if (text.size() > kMaxRecordBytes)
        return "the record is " + std::to_string(text.size()) + " bytes long, more than the " +
               std::to_string(kMaxRecordBytes) + " a saved game can be";
    if (const size_t bad = InvalidUtf8At(text); bad != std::string_view::npos)
        return "the record is not UTF-8 text (byte " + std::to_string(bad) + ")";
    return "";
}

// Returns the index of the first byte of the first bad sequence, or npos when the text is valid.
// Each lead byte sets the length and the first bits, and each following byte adds six more: E2 82
// AC starts as 2, becomes 0x82 and ends as 0x20AC.
size_t CloudManager::InvalidUtf8At(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t code;
        // C0 and C1 are left out because they could only start overlong forms of ASCII. This is
        // why the check after the loop need not look at two-byte sequences for overlong forms.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07u;
        } else {
            return i;  // a continuation byte, an overlong lead or beyond U+10FFFF
        }
        // A sequence cut off by the end of the text is bad, and this test also keeps the loop
        // below from reading past the end.
        if (i + length > n) return i;
        for (size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0u) != 0x80u) return i;
            code = (code << 6) | (s[i + k] & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// --- the save and load flows ---------------------------------------------------------------

UIManager* CloudManager::FindUIManager() const {
    GameObject* o = world().Find("UI Manager");
    return o ? o->GetComponent<UIManager>() : nullptr;
}

MessageBox_Cloud* CloudManager::SaveBox() const {
    UIManager* ui = FindUIManager();
    return ui ? ui->_msgBox_CloudSave : nullptr;
}

MessageBox_Cloud* CloudManager::LoadBox() const {
    UIManager* ui = FindUIManager();
    return ui ? ui->_msgBox_CloudLoad : nullptr;
}

void CloudManager::SetBackKey(bool enabled) {
    if (UIManager* ui = FindUIManager(); ui && ui->_escapeGame) ui->_escapeGame->Set_EnableKey(enabled);
}

void CloudManager::Alert(const char* key) {
    if (UIManager* ui = FindUIManager()) ui->ShowAlert(key, kAlertSeconds);
}

// Common ending of a failed request: close the box, then show the alert. The back key is turned on
// again for the load box alone, because in this class only the load steps turn it off.
void CloudManager::Fail(MessageBox_Cloud* box, const char* alertKey) {
    if (box) box->Close_MsgBox();
    if (box == LoadBox()) SetBackKey(true);
    Alert(alertKey);
}

namespace {
GooglePlayManager* Services() {
    return GooglePlayManager::instance;
}
// The notice is optional: without a GooglePlayManager the sign-in itself still goes ahead.
void ShowSignInNotice() {
    if (GooglePlayManager* g = Services()) g->Show_GoogleLogin();
}
void CloseSignInNotice() {
    if (GooglePlayManager* g = Services()) g->Close_GoogleLogin();
}
}  // namespace

void CloudManager::OnButton_Save() {
    if (MessageBox_Cloud* box = SaveBox()) box->Show_MsgBox();
}

void CloudManager::OnButton_Save_Yes() {
    if (_OfflineTest)
        StartCoroutine(CO_Test_Save());
    else
        SaveToCloud();
}

void CloudManager::OnButton_Save_No() {
    if (MessageBox_Cloud* box = SaveBox()) box->Close_MsgBox();
}

void CloudManager::OnButton_Save_Complete() {
    if (MessageBox_Cloud* box = SaveBox()) box->Close_MsgBox();
}

void CloudManager::OnButton_Save_BlackScreen() {
    if (MessageBox_Cloud* box = SaveBox(); box && box->_state != 1) box->Close_MsgBox();
}

void CloudManager::OnButton_Load() {
    if (_OfflineTest)
        StartCoroutine(CO_Test_Load());
    else
        LoadFromCloud();
}

// The order matters: back up the present game, apply the record, then block further saves. A
// failed backup or a refused record ends in ShowRefusal with the old game still in place, so
// saving is put on hold only after the store really holds the new one. `_loadRefused` is cleared
// so that the closing button restarts the game.
void CloudManager::OnButton_Load_Yes() {
    const std::string record = _OfflineTest ? _test_SaveString : loadedData;
    // The game as it stands goes first, so that a mistaken load can be undone.
    std::string error;
    if (!RecordBackups::Get().Keep(Save_String(), error)) {
        Log::Error("[CloudManager] OnButton_Load_Yes() the game could not be kept before the load: " + error);
        ShowRefusal("the game on this device could not be kept first: " + error);
        return;
    }
    const LoadResult result = Load_String(record);
    if (!result.applied) {
        ShowRefusal(result.error);
        return;
    }
    // The scene still holds the old game in memory; nothing may write it back before the restart.
    GameRecord::Instance().HoldSavesUntilRestart();
    _loadRefused = false;
    if (MessageBox_Cloud* box = LoadBox()) box->Show_Complete();
    SetBackKey(false);
}

void CloudManager::OnButton_Load_No() {
    SetBackKey(true);
    if (MessageBox_Cloud* box = LoadBox()) box->Close_MsgBox();
}

void CloudManager::OnButton_Load_BlackScreen() {
    if (MessageBox_Cloud* box = LoadBox(); box && box->_state == 0) box->Close_MsgBox();
    SetBackKey(true);
}

// The same button closes both a completed load and a refusal, as ShowRefusal shows its reason in
// the completion box. The flag separates them: after a refusal play goes on, after a load the
// scene has to be rebuilt from the new record.
void CloudManager::OnButton_Load_Complete() {
    if (MessageBox_Cloud* box = LoadBox()) box->Close_MsgBox();
    if (_loadRefused) {
        // Nothing was loaded: the game goes on as it was.
        _loadRefused = false;
        SetBackKey(true);
        return;
    }
    Restart();
}

void CloudManager::Restart() {
    RestartFromStartScene(world());
}

// Sets the flag before looking for the box, so the state is right even when there is nothing to
// show it in.
void CloudManager::ShowRefusal(const std::string& reason) {
    Log::Warning("[CloudManager] the record cannot be loaded: " + reason);
    _loadRefused = true;
    MessageBox_Cloud* box = LoadBox();
    if (!box) return;
    box->Show_Complete();
    if (box->_Desc_03) box->_Desc_03->SetActive(false);
    if (TextLabel* label = box->_Save_Date) {
        std::string text = LocalizationManager::instance
                               ? LocalizationManager::instance->GetLocalizedValue(kTextRefused)
                               : std::string(kTextRefused);
        // The translated heading goes on the first line and the reason, which is not translated,
        // on the second.
        label->text = text + "\n" + reason;
        if (LocalizationManager::instance) label->fontId = LocalizationManager::instance->GetFont_Dynamic();
        label->gameObject().SetActive(true);
    }
    SetBackKey(false);
}

// Meeting point of the cloud and clipboard paths. The text is stored, not applied: it waits in
// loadedData until OnButton_Load_Yes.
void CloudManager::OfferRecord(std::string text) {
    loadedData = std::move(text);
    // ApplyRecord makes this check again, but doing it here tells the player before any question
    // is asked and keeps unreadable text out of the date label.
    if (const std::string refusal = Refusal(loadedData); !refusal.empty()) {
        ShowRefusal(refusal);
        return;
    }
    _loadRefused = false;
    MessageBox_Cloud* box = LoadBox();
    if (box && box->_Save_Date) {
        TextLabel* label = box->_Save_Date;
        LocalizationManager* loc = LocalizationManager::instance;
        label->text = (loc ? loc->GetLocalizedValue(kTextLastSave) : std::string(kTextLastSave)) + " : " +
                      Load_String_LastSaveDate(loadedData);
        if (loc) label->fontId = loc->GetFont_Dynamic();
    }
    if (box) box->Show_Confirm();
    SetBackKey(false);
}

void CloudManager::SaveToCloud() {
    SaveToCloud(Save_String());  // which saves the game record first
}

// Opens the saved game, then commits the text to it, each step in the answer to the one before.
// The box shows connecting meanwhile and then completion, or closes with an alert.
void CloudManager::SaveToCloud(std::string dataToSave) {
    Log::Info("[CloudManager] SaveToCloud(dataToSave) = " + dataToSave);
    IGameServices& services = GameServices::Get();
    // Without a sign-in the text passed in is dropped. Login(1) comes back through SaveToCloud(),
    // which builds a new one, so the upload holds the game as it is after signing in.
    if (!services.IsAuthenticated()) {
        ShowSignInNotice();
        Login(1);
        return;
    }
    if (isProcessing) {
        Log::Warning("[CloudManager] SaveToCloud() another cloud request is in flight; this one is refused");
        Fail(SaveBox(), kAlertFailed);
        return;
    }
    if (MessageBox_Cloud* box = SaveBox()) box->Show_Connect();
    // The text is kept in the member because the commit happens in a later callback, after this
    // call and its argument are gone. Setting isProcessing keeps other loads and pastes from
    // replacing it until then.
    loadedData = std::move(dataToSave);
    isProcessing = true;
    // The answer may come after the manager is destroyed; a Ref then gives null, where a plain
    // `this` would dangle.
    Ref<CloudManager> self(this);
    services.OpenSavedGame(
        kSaveName, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictStrategy::UseLongestPlaytime,
        [self](SavedGameStatus status, const SavedGame& game) {
            CloudManager* me = self.Get();
            if (!me) return;
            if (status != SavedGameStatus::Success) {
                Log::Warning(std::string("[CloudManager] OnFileOpenToSave() Error opening Saved Game =") +
                             SavedGameStatusName(status));
                me->isProcessing = false;
                me->Fail(me->SaveBox(), kAlertFailed);
                return;
            }
            GameServices::Get().CommitSavedGame(
                game, SavedGameUpdate{}, StringToBytes(me->loadedData),
                [self](SavedGameStatus status, const SavedGame&) {
                    CloudManager* me = self.Get();
                    if (!me) return;
                    // Cleared before the status is looked at, so success and failure both free the
                    // way for the next request. A path that missed this would leave later saves
                    // and loads refused.
                    me->isProcessing = false;
                    if (status != SavedGameStatus::Success) {
                        Log::Warning(std::string("[CloudManager] OnGameSave() Error Saving = ") +
                                     SavedGameStatusName(status));
                        me->Fail(me->SaveBox(), kAlertFailed);
                        return;
                    }
                    Log::Info("[CloudManager] OnGameSave() Success!!");
                    if (MessageBox_Cloud* box = me->SaveBox()) box->Show_Complete();
                });
        });
}

void CloudManager::LoadFromCloud() {
    LoadFromCloud(nullptr);
}

void CloudManager::LoadFromCloud(std::function<void(const std::string&)> afterLoadAction) {
    if (isProcessing) {
        // A second request would race the first for the box and the record.
        Log::Warning(
            "[CloudManager] LoadFromCloud() another cloud request is in flight; this one is refused");
        Alert(kAlertFailed);
        return;
    }
    // Only a signed-in player starts the routine. Otherwise Login(2) calls LoadFromCloud() again
    // once the sign-in succeeds.
    if (GameServices::Get().IsAuthenticated()) {
        StartCoroutine(LoadFromCloudRoutin(std::move(afterLoadAction)));
        return;
    }
    ShowSignInNotice();
    Login(2);
}

// Opens the saved game, then reads its bytes, with the same guards as the save. The routine only
// waits for isProcessing to drop; the callbacks do the work and deal with the box.
Routine CloudManager::LoadFromCloudRoutin(std::function<void(const std::string&)> afterLoadAction) {
    if (MessageBox_Cloud* box = LoadBox()) box->Show_Connect();
    isProcessing = true;
    Ref<CloudManager> self(this);
    GameServices::Get().OpenSavedGame(
        kSaveName, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictStrategy::UseLongestPlaytime,
        [self](SavedGameStatus status, const SavedGame& game) {
            CloudManager* me = self.Get();
            if (!me) return;
            if (status != SavedGameStatus::Success) {
                Log::Warning(std::string("[CloudManager] Error opening Saved Game") +
                             SavedGameStatusName(status));
                me->isProcessing = false;
                me->Fail(me->LoadBox(), kAlertFailed);
                return;
            }
            GameServices::Get().ReadSavedGame(
                game, [self](SavedGameStatus status, const std::vector<uint8_t>& bytes) {
                    CloudManager* me = self.Get();
                    if (!me) return;
                    me->isProcessing = false;
                    if (status != SavedGameStatus::Success) {
                        Log::Warning(std::string("[CloudManager] OnGameLoad() Error Saving = ") +
                                     SavedGameStatusName(status));
                        me->Fail(me->LoadBox(), kAlertFailed);
                        return;
                    }
                    me->ProcessCloudData(bytes);
                });
        });
    auto processing = [this] { return !isProcessing; };
    co_await WaitUntil(processing);
    // The wait ends after a failure or an empty save too, and the action then gets loadedData as
    // it was before the request.
    if (afterLoadAction) afterLoadAction(loadedData);
}

// An empty read is a success with nothing stored, so the box closes without an alert and the back
// key returns. Offering it would ask the player to confirm a record that does not exist.
void CloudManager::ProcessCloudData(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        Log::Info("[CloudManager] ProcessCloudData() - No Data saved to the cloud");
        if (MessageBox_Cloud* box = LoadBox()) box->Close_MsgBox();
        SetBackKey(true);
        return;
    }
    OfferRecord(BytesToString(bytes));
}

// Signs in and then repeats what was interrupted: Type 1 the save, Type 2 the load. The repeated
// call checks the sign-in again from the start. On failure Type also picks which box to close.
void CloudManager::Login(int Type) {
    // Closes the notice after a fixed time even if the answer is slow to come; an earlier answer
    // closes it itself.
    StartCoroutine(CO_Close_GoogleLogin());
    Ref<CloudManager> self(this);
    GameServices::Get().Authenticate([self, Type](bool success) {
        CloudManager* me = self.Get();
        if (!me) return;
        CloseSignInNotice();
        if (success) {
            Log::Info("[CloudManager] Login() Sucess !!");
            if (Type == 2)
                me->LoadFromCloud();
            else if (Type == 1)
                me->SaveToCloud();
            return;
        }
        Log::Info("[CloudManager] Login() Fail Login !!");
        me->Fail(Type == 2 ? me->LoadBox() : me->SaveBox(), kAlertSignInFailed);
    });
}

Routine CloudManager::CO_Close_GoogleLogin() {
    co_await WaitSeconds(kSignInNoticeSeconds);
    CloseSignInNotice();
}

void CloudManager::Test_Save() {
    _test_SaveString = Save_String();  // which saves the game record first
    // Stored under a key of its own as well as in the member, so that a test load in a later run
    // can find it.
    Prefs::SetString(kTestSaveKey, _test_SaveString);
    Prefs::Save();
    Log::Info("[CloudManager] Test_Save() = " + _test_SaveString);
}

void CloudManager::Test_Load() {
    Load_String(_test_SaveString);
}

Routine CloudManager::CO_Test_Save() {
    if (MessageBox_Cloud* box = SaveBox()) box->Show_Connect();
    // Gives the connecting state a frame before the save work starts.
    co_await NextFrame();
    Test_Save();
    if (MessageBox_Cloud* box = SaveBox()) box->Show_Complete();
}

Routine CloudManager::CO_Test_Load() {
    if (MessageBox_Cloud* box = LoadBox()) box->Show_Connect();
    co_await WaitSeconds(kTestLoadSeconds);
    // Read from the preferences and not taken from the member, which is empty after a restart.
    // With no test save there is nothing to confirm, and the box just closes.
    _test_SaveString = Prefs::GetString(kTestSaveKey);
    if (_test_SaveString.empty()) {
        if (MessageBox_Cloud* box = LoadBox()) box->Close_MsgBox();
        co_return;
    }
    MessageBox_Cloud* box = LoadBox();
    if (box && box->_Save_Date) {
        box->_Save_Date->text = Load_String_LastSaveDate(_test_SaveString);
        if (LocalizationManager* loc = LocalizationManager::instance)
            box->_Save_Date->fontId = loc->GetFont_Dynamic();
    }
    _loadRefused = false;
    if (box) box->Show_Confirm();
    SetBackKey(false);
}

// --- the clipboard -------------------------------------------------------------------------------

void CloudManager::OnButton_CopyToClipboard() {
    const std::string record = Save_String();
    if (world().application().SetClipboardText(record)) {
        Log::Info("[CloudManager] the record is on the clipboard (" + std::to_string(record.size()) +
                  " bytes)");
        Alert(kAlertCopied);
    } else {
        Alert(kAlertCopyFailed);
    }
}

// Takes a record from outside into the same confirmation as a cloud load. It only trims and offers
// the text; checks on the contents follow in OfferRecord and, piece by piece, in ApplyRecord.
void CloudManager::OnButton_PasteFromClipboard() {
    std::string text = world().application().GetClipboardText();
    // Whatever carried the text may have wrapped it in spaces or line breaks.
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    // For "  AB\n" first is 2 and last is 3, so two characters are kept. A text of blanks alone
    // has no first, and substr from npos would throw, hence the separate case.
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (text.empty()) {
        Alert(kAlertClipboardEmpty);
        return;
    }
    // OfferRecord replaces loadedData, and a save in flight reads that member only when its file
    // has opened. A paste in between would be uploaded in place of the game.
    if (isProcessing) {
        Log::Warning(
            "[CloudManager] a pasted record waits for no cloud request; refused while one is in flight");
        Alert(kAlertFailed);
        return;
    }
    Log::Info("[CloudManager] a record from the clipboard (" + std::to_string(text.size()) + " bytes)");
    OfferRecord(std::move(text));
}

// --- developer tools ---------------------------------------------------------------------------

void CloudManager::ShowSelectUI() {
    GameServices::Get().ShowSelectSavedGameUI(
        "Select saved game", 5, false, true, [](SavedGameStatus status, const SavedGame& game) {
            if (status == SavedGameStatus::Success)
                Log::Info("[CloudManager] ShowSelectUI() chose " + game.filename);
            else
                Log::Info(std::string("[CloudManager] ShowSelectUI() ") + SavedGameStatusName(status));
        });
}

// Opens a saved game by name just to log its played time. It neither reads the bytes nor touches
// isProcessing or the boxes.
void CloudManager::OpenSavedGame(const std::string& filename) {
    GameServices::Get().OpenSavedGame(
        filename, SavedGameDataSource::ReadCacheOrNetwork, SavedGameConflictStrategy::UseLongestPlaytime,
        [filename](SavedGameStatus status, const SavedGame& game) {
            if (status == SavedGameStatus::Success)
                Log::Info("[CloudManager] OpenSavedGame(" + filename + ") opened, played " +
                          std::to_string(game.playedTimeSeconds) + " s");
            else
                Log::Warning("[CloudManager] OpenSavedGame(" + filename + ") " + SavedGameStatusName(status));
        });
}

// Puts back the newest backup made by OnButton_Load_Yes and restarts. `said` receives the outcome
// in words in each case. The game being replaced is not backed up here, so repeated calls walk
// back through older backups instead of switching between two.
bool CloudManager::UndoLastLoad(std::string& said) {
    std::string error;
    const std::optional<std::string> backup = RecordBackups::Get().Newest(error);
    if (!backup) {
        // An empty error means that no backup exists, a filled one that it could not be read.
        said = error.empty() ? "there is no game kept from before a load" : error;
        Log::Warning("[CloudManager] UndoLastLoad() " + said);
        return false;
    }
    const LoadResult result = Load_String(*backup);
    if (!result.applied) {
        said = result.error;
        Log::Error("[CloudManager] UndoLastLoad() " + said);
        return false;
    }
    // Dropped only after it has been applied, so a failed attempt leaves the backup there for
    // another try.
    RecordBackups::Get().DropNewest();
    said = "the game from before the last load is back";
    Log::Info("[CloudManager] UndoLastLoad() " + said);
    // Must come before the restart: the scene still holds the game just replaced, and a save on
    // its way out would overwrite the one put back.
    GameRecord::Instance().HoldSavesUntilRestart();
    Restart();
    return true;
}

}  // namespace nc
