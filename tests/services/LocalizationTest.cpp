/*
 * Checks how the game's texts get their language: the choice from the device and the stored
 * preference, the file that goes with it, the manager that loads that file into a table, and the
 * label that shows an entry. The manager tests share a fixture with a headless host, a log capture
 * and, on request, a temporary asset folder. The asset root and the manager's instance are global,
 * so a changed root is put back, and the loop over broken files removes its manager before making
 * another. A second fixture tries the web GET on package paths and on a local server.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/PrefKeys.h"
#include "platform/Assets.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"
#include "platform/Widgets.h"
#include "services/LanguageChoice.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedText.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace nc {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so the result can be compared with the text the
// manager loaded. A file that can't be opened gives an empty string.
std::string ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// --- choosing the language ------------------------------------------------------------

TEST(LanguageChoiceTest, DeviceAndStoredChoiceSettleTheLanguageAndItsFile) {
    // One start of the game: the device's language and the stored choice go in, and the language
    // stored afterwards and the file to load come out. A stored value of nullopt means a first
    // start, with no key written yet.
    struct Case {
        const char* device;
        std::optional<std::string> stored;
        const char* expectedLanguage;
        const char* expectedFile;
    };
    const Case cases[] = {
        // These ten always follow the device, whatever was chosen before.
        {"Korean", "Russian", "Korean", "localizedText_ko.json"},
        {"Japanese", "English", "Japanese", "localizedText_ja.json"},
        {"Thai", "ChineseTraditional", "Thai", "localizedText_th.json"},
        {"Vietnamese", std::nullopt, "Vietnamese", "localizedText_vi.json"},
        {"Indonesian", "Korean", "Indonesian", "localizedText_in.json"},
        {"German", "English", "German", "localizedText_de.json"},
        {"French", std::nullopt, "French", "localizedText_fr.json"},
        {"Spanish", "Russian", "Spanish", "localizedText_es.json"},
        {"Italian", "English", "Italian", "localizedText_it.json"},
        {"Portuguese", "English", "Portuguese", "localizedText_pt.json"},
        // The others keep the first start's device language or the player's later choice.
        {"Arabic", std::nullopt, "Arabic", "localizedText_en.json"},
        {"English", "ChineseTraditional", "ChineseTraditional", "localizedText_cht.json"},
        {"English", std::nullopt, "English", "localizedText_en.json"},
        {"Russian", "English", "English", "localizedText_en.json"},
        {"Russian", std::nullopt, "Russian", "localizedText_ru.json"},
        {"ChineseSimplified", "ChineseTraditional", "ChineseTraditional", "localizedText_cht.json"},
        {"ChineseTraditional", std::nullopt, "ChineseTraditional", "localizedText_cht.json"},
        {"Arabic", "Russian", "Russian", "localizedText_ru.json"},
        // A stored choice that is a following language stays when the device is another one.
        {"English", "Korean", "Korean", "localizedText_ko.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + c.stored.value_or("(none)"));
        // A new store for each row, because the call under test writes its result back and would
        // otherwise pass it on to the next row.
        MemoryPrefStore prefs;
        if (c.stored) prefs.SetString(PrefKeys::System_Language, *c.stored);
        // The file has to be asked for first, since this call also settles the stored language
        // checked next. With a Korean device and Russian stored, it returns the Korean file and
        // overwrites the preference with Korean; with an English device and Korean stored, Korean
        // stays.
        EXPECT_EQ(ChooseLanguageFile(prefs, c.device), c.expectedFile);
        EXPECT_EQ(prefs.GetString(PrefKeys::System_Language), c.expectedLanguage);
    }
}

TEST(LanguageChoiceTest, EveryLanguageNameMapsToAShippedFile) {
    const std::vector<std::string> names = {
        "Korean",  "Japanese", "ChineseSimplified", "ChineseTraditional", "German",  "French",
        "Spanish", "Italian",  "Portuguese",        "Indonesian",         "Russian", "Vietnamese",
        "Thai",    "English"};
    // A set drops repeats, so with 14 names it reaches 14 entries only if no two languages lead to
    // the same file.
    std::set<std::string> files;
    for (const std::string& name : names) {
        const std::string file = LocalizationFileFor(name);
        files.insert(file);
        EXPECT_TRUE(fs::is_regular_file(fs::path(Assets::Root()) / "localization" / file))
            << name << " -> " << file;
    }
    EXPECT_EQ(files.size(), names.size()) << "two languages share a file";
    // Names are matched exactly; anything unknown is English.
    for (const char* other : {"Arabic", "korean", "", "Chinese", "Korean "})
        EXPECT_EQ(LocalizationFileFor(other), "localizedText_en.json") << other;
}

// --- the manager ----------------------------------------------------------------------

class LocalizationTest : public ::testing::Test {
protected:
    // This also runs when an ASSERT leaves a test early, so a temporary root doesn't leak into the
    // next test.
    void TearDown() override { RestoreAssetRoot(); }

    // May be called more than once: the flag and the cleared path turn a second call into a no-op.
    // The root is switched back before its folder is deleted, and the error_code form of
    // remove_all reports trouble without throwing.
    void RestoreAssetRoot() {
        if (_rootChanged) Assets::SetRoot(_savedRoot);
        _rootChanged = false;
        if (!_tempRoot.empty()) {
            std::error_code ec;
            fs::remove_all(_tempRoot, ec);
            _tempRoot.clear();
        }
    }

    // The object belongs to the host's world, so the pointer is valid only until that object is
    // destroyed.
    LocalizationManager* MakeManager(const char* name = "LocalizationManager") {
        return host.world().CreateObject(name)->AddComponent<LocalizationManager>();
    }

    // Every font field holds its own name, so a lookup shows which field it returned.
    static void NameFonts(LocalizationManager& m) {
        m._font_English = "_font_English";
        m._font_English_Dynamic = "_font_English_Dynamic";
        m._font_Korea = "_font_Korea";
        m._font_Korea_Dynamic = "_font_Korea_Dynamic";
        m._font_Japan = "_font_Japan";
        m._font_Japan_Dynamic = "_font_Japan_Dynamic";
        m._font_Chinese = "_font_Chinese";
        m._font_Chinese_Dynamic = "_font_Chinese_Dynamic";
        m._font_Chinese_Traditional = "_font_Chinese_Traditional";
        m._font_Spain = "_font_Spain";
        m._font_Spain_Dynamic = "_font_Spain_Dynamic";
        m._font_Italian = "_font_Italian";
        m._font_Portuguese = "_font_Portuguese";
        m._font_German = "_font_German";
        m._font_French = "_font_French";
        m._font_Russian = "_font_Russian";
        m._font_Russian_Dynamic = "_font_Russian_Dynamic";
        m._font_Vietnamese = "_font_Vietnamese";
        m._font_Thai = "_font_Thai";
        m._font_Indonesian = "_font_Indonesian";
        m._font_NotoSans = "_font_NotoSans";
        m._fontSDF_English = "_fontSDF_English";
        m._fontSDF_Korea = "_fontSDF_Korea";
        m._fontSDF_Japan = "_fontSDF_Japan";
        m._fontSDF_Chinese = "_fontSDF_Chinese";
        m._fontSDF_Chinese_Traditional = "_fontSDF_Chinese_Traditional";
        // Material lists get two entries numbered 0 and 1, so a test can see both which list and
        // which index a lookup used.
        m._fontMat_English = {"_fontMat_English0", "_fontMat_English1"};
        m._fontMat_Korea = {"_fontMat_Korea0", "_fontMat_Korea1"};
        m._fontMat_Japan = {"_fontMat_Japan0", "_fontMat_Japan1"};
        m._fontMat_Chinese = {"_fontMat_Chinese0", "_fontMat_Chinese1"};
        m._fontMat_Chinese_Traditional = {"_fontMat_Chinese_Traditional0", "_fontMat_Chinese_Traditional1"};
    }

    // A fresh asset root with the given localization files (name -> content).
    void UseAssetRoot(const std::vector<std::pair<std::string, std::string>>& files) {
        // The process id keeps parallel test runs apart, and the counter does the same for several
        // roots made within one run.
        static int serial = 0;
        _tempRoot = fs::temp_directory_path() /
                    ("nc_loc_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(_tempRoot / "localization");
        // Each stream is a temporary that closes at the end of its statement, so the content is on
        // disk before anything loads it.
        for (const auto& [name, content] : files) std::ofstream(_tempRoot / "localization" / name) << content;
        // Call RestoreAssetRoot before using this a second time in one test. Otherwise the
        // temporary root would be saved as the one to return to, and the first folder would be
        // left behind.
        _savedRoot = Assets::Root();
        _rootChanged = true;
        Assets::SetRoot(_tempRoot.string());
    }

    // Loads and steps until ready; false when it never gets there.
    bool LoadAndWait(LocalizationManager& m, const std::string& file) {
        // Readiness is asked for right after the call, so a load that finishes at once needs no
        // step. Otherwise the host runs until the manager is ready or the limit of 5.0 is reached.
        m.LoadLocalizedText(file);
        return m.IsReady() || host.RunUntil([&] { return m.IsReady(); }, 5.0);
    }

    // Declared before the host, so it is built first and destroyed last, and it still exists while
    // the host and its world are torn down.
    LogCapture log;
    HeadlessHost host;

private:
    // Empty as long as no temporary root is in use; RestoreAssetRoot relies on that before it
    // deletes anything.
    fs::path _tempRoot;
    std::string _savedRoot;
    bool _rootChanged = false;
};

// Checks the four font lookups against one table, with the language changed through the preference
// alone.
TEST_F(LocalizationTest, FontsFollowTheStoredLanguageRowByRow) {
    LocalizationManager* m = MakeManager();
    NameFonts(*m);
    struct Row {
        std::optional<std::string> language;
        const char *font, *dynamic, *textMesh, *material;
    };
    // The material column holds only the start of the name, to which the checks add the index.
    // Languages without text-mesh fonts of their own use the English ones, and an unknown or unset
    // language uses English throughout.
    const Row rows[] = {
        {"Korean", "_font_Korea", "_font_Korea_Dynamic", "_fontSDF_Korea", "_fontMat_Korea"},
        {"Japanese", "_font_Japan", "_font_Japan_Dynamic", "_fontSDF_Japan", "_fontMat_Japan"},
        {"ChineseSimplified", "_font_Chinese", "_font_Chinese_Dynamic", "_fontSDF_Chinese",
         "_fontMat_Chinese"},
        // Traditional Chinese takes the English dynamic font but its own plain and text-mesh fonts.
        {"ChineseTraditional", "_font_Chinese_Traditional", "_font_English_Dynamic",
         "_fontSDF_Chinese_Traditional", "_fontMat_Chinese_Traditional"},
        {"German", "_font_German", "_font_Spain_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"French", "_font_French", "_font_Spain_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Spanish", "_font_Spain", "_font_Spain_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Italian", "_font_Italian", "_font_Spain_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Portuguese", "_font_Portuguese", "_font_Spain_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Russian", "_font_Russian", "_font_Russian_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Vietnamese", "_font_Vietnamese", "_font_Russian_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Thai", "_font_Thai", "_font_English_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Indonesian", "_font_Indonesian", "_font_English_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"English", "_font_English", "_font_English_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {"Arabic", "_font_English", "_font_English_Dynamic", "_fontSDF_English", "_fontMat_English"},
        {std::nullopt, "_font_English", "_font_English_Dynamic", "_fontSDF_English", "_fontMat_English"},
    };
    // A row without a language deletes the key instead of storing an empty string, so the missing
    // preference itself is tested.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language.value_or("(no key)"));
        // Each call reads the preference afresh: no manager is rebuilt between rows.
        if (r.language)
            Prefs::SetString(PrefKeys::System_Language, *r.language);
        else
            Prefs::DeleteKey(PrefKeys::System_Language);
        EXPECT_EQ(m->GetFont(), r.font);
        EXPECT_EQ(m->GetFont_Dynamic(), r.dynamic);
        EXPECT_EQ(m->GetFont_TextMesh(), r.textMesh);
        const std::string first = std::string(r.material) + "0";
        EXPECT_EQ(m->GetFont_Material(0), first);
        EXPECT_EQ(m->GetFont_Material(1), std::string(r.material) + "1");
        // Outside the two-entry list: the first material.
        EXPECT_EQ(m->GetFont_Material(5), first);
        // 2 is the first index past the end and -1 lies before the start; both must give entry 0
        // and not read outside the list.
        EXPECT_EQ(m->GetFont_Material(2), first);
        EXPECT_EQ(m->GetFont_Material(-1), first);
    }
    // The last row deleted the language key, so the lookup uses the English list, and that is the
    // one to empty.
    m->_fontMat_English.clear();
    EXPECT_EQ(m->GetFont_Material(0), "") << "an empty list gives no material";
}

// The table keeps the text as it was loaded, and the conversion happens on lookup.
TEST_F(LocalizationTest, LookupTurnsOnlyBackslashNIntoLineBreaks) {
    LocalizationManager* m = MakeManager();
    struct Case {
        const char* stored;
        const char* shown;
    };
    // In these literals \\n is a backslash and the letter n, while \n is a real line break. The
    // row with four backslashes stores two of them before the n and shows one, followed by a
    // break.
    const Case cases[] = {
        {"first\\nsecond", "first\nsecond"}, {"a\\nb\\nc", "a\nb\nc"}, {"tab\\there", "tab\\there"},
        {"quote\\\"s", "quote\\\"s"},        {"\\\\n", "\\\n"},  // the second backslash pairs with the n
        {"ends with \\", "ends with \\"},    {"plain n", "plain n"},   {"", ""},
    };
    EXPECT_EQ(m->GetLocalizedValue("K0"), "Localized text not found") << "before anything is loaded";
    int i = 0;
    // The entries are written straight into the table under K0 to K7, so no file is needed.
    for (const Case& c : cases) m->localizedText["K" + std::to_string(i++)] = c.stored;
    // Starts again at 0 so that each case is looked up under the key it was stored with.
    i = 0;
    for (const Case& c : cases)
        EXPECT_EQ(m->GetLocalizedValue("K" + std::to_string(i++)), c.shown) << c.stored;
    EXPECT_EQ(m->GetLocalizedValue("NOT_A_KEY"), "Localized text not found");
    EXPECT_EQ(m->GetLocalizedValue("k0"), "Localized text not found") << "keys are case-sensitive";
    EXPECT_TRUE(log.lines.empty()) << "a missing key logs nothing";
}

// Parses the shipped file separately and compares the manager's table with it entry by entry, so
// new texts don't require a change here.
TEST_F(LocalizationTest, ShippedKoreanFileLoadsEveryEntry) {
    const fs::path file = fs::path(Assets::Root()) / "localization" / "localizedText_ko.json";
    const std::string content = ReadWhole(file);
    const nlohmann::json doc = nlohmann::json::parse(content);
    // A set, because the manager's table also holds a repeated key just once; counting the items
    // would give too many if the file repeated one.
    std::set<std::string> keys;
    for (const auto& item : doc.at("items")) keys.insert(item.at("key").get<std::string>());
    // Without this an empty file would pass, as the loop over its items would check nothing.
    ASSERT_FALSE(keys.empty());

    LocalizationManager* m = MakeManager();
    // A new manager isn't ready until a load has finished, which is what start-up waits for.
    EXPECT_FALSE(m->IsReady());
    ASSERT_TRUE(LoadAndWait(*m, "localizedText_ko.json"));
    EXPECT_EQ(m->localizedText.size(), keys.size());
    // The manager also keeps the raw text of the file, byte for byte.
    EXPECT_EQ(m->dataAsJson, content);
    EXPECT_EQ(log.Count(LogLevel::Info, {"[LocalizationManager] Data loaded, dictionary contains: " +
                                         std::to_string(keys.size()) + " entries"}),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, {}), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0);
    for (const auto& item : doc.at("items")) {
        const std::string value = item.at("value").get<std::string>();
        // The lookup turns these two characters into a line break, so such a value would not equal
        // the raw one from the file.
        if (value.find("\\n") != std::string::npos) continue;
        EXPECT_EQ(m->GetLocalizedValue(item.at("key").get<std::string>()), value);
    }
}

// Whatever is wrong with the files, the manager must become ready, with the English table if that
// can be read and an empty one if not.
TEST_F(LocalizationTest, BrokenFilesFallBackToEnglishAndNeverHangTheStart) {
    const std::string english = R"({"items":[{"key":"LANG","value":"en"},{"key":"ONLY_EN","value":"e"}]})";
    // The same two entries as in the JSON above, in the form the expected table takes. ONLY_EN
    // shows that the whole English table was used, not just a key both files might have.
    const std::vector<std::pair<std::string, std::string>> en = {{"LANG", "en"}, {"ONLY_EN", "e"}};
    struct Case {
        const char* name;
        std::optional<std::string> korean;  // nullopt: no file
        std::optional<std::string> englishFile;
        const char* requested;
        // What the table ends up holding (key -> value); empty: an empty table.
        std::vector<std::pair<std::string, std::string>> table;
        std::string problem;  // a piece of the error line naming the failing file's trouble
        bool fellBack;
    };
    // The first six rows break only the requested file and expect English. The next two break
    // English as well, and the last asks for English itself, so there is nothing left to fall back
    // to.
    const Case cases[] = {
        {"missing file", std::nullopt, english, "localizedText_ko.json", en, "cannot be fetched", true},
        {"not JSON", "{\"items\": [", english, "localizedText_ko.json", en, "not valid JSON", true},
        {"no items", R"({"entries":[{"key":"LANG","value":"ko"}]})", english, "localizedText_ko.json", en,
         "no \"items\"", true},
        {"items not an array", R"({"items":{"key":"LANG","value":"ko"}})", english, "localizedText_ko.json",
         en, "not an array", true},
        {"top level an array", R"([{"key":"LANG","value":"ko"}])", english, "localizedText_ko.json", en,
         "not a JSON object", true},
        {"empty file", "", english, "localizedText_ko.json", en, "not valid JSON", true},
        {"English broken too",
         "nonsense",
         std::string("{\"items\": 3}"),
         "localizedText_ko.json",
         {},
         "not valid JSON",
         true},
        {"English missing too",
         std::nullopt,
         std::nullopt,
         "localizedText_ko.json",
         {},
         "cannot be fetched",
         true},
        {"English itself broken",
         std::nullopt,
         std::string("[]"),
         "localizedText_en.json",
         {},
         "not a JSON object",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> files;
        // A file given as nullopt is not written at all, which differs from the empty file of
        // another row: the first cannot be fetched, the second is not valid JSON.
        if (c.korean) files.push_back({"localizedText_ko.json", *c.korean});
        if (c.englishFile) files.push_back({"localizedText_en.json", *c.englishFile});
        UseAssetRoot(files);
        // The counts below expect exactly one line, so lines from the previous row must go.
        log.lines.clear();

        LocalizationManager* m = MakeManager();
        // ASSERT rather than EXPECT: the table of a manager that never became ready would say
        // nothing useful.
        ASSERT_TRUE(LoadAndWait(*m, c.requested)) << "start-up would wait forever";
        EXPECT_EQ(m->localizedText.size(), c.table.size());
        for (const auto& [key, value] : c.table) EXPECT_EQ(m->GetLocalizedValue(key), value) << key;
        // One line has to contain both the requested file's name and its trouble, so an error
        // about the English file can't satisfy this.
        EXPECT_EQ(log.Count(LogLevel::Error, {c.requested, c.problem}), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"falling back to", "localizedText_en.json"}),
                  c.fellBack ? 1 : 0);
        // An empty table still counts as ready. It adds one more error, and lookups then give the
        // missing-text string.
        if (c.table.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Error, {"no usable localization file"}), 1);
            EXPECT_EQ(m->GetLocalizedValue("LANG"), "Localized text not found");
        } else {
            EXPECT_EQ(log.Count(LogLevel::Info, {"Data loaded, dictionary contains: " +
                                                 std::to_string(c.table.size()) + " entries"}),
                      1);
        }
        // A second manager removes itself while the first one lives, so this one has to be gone,
        // step included, before the next row makes its own. The root goes back too, because
        // UseAssetRoot saves whatever root is current.
        host.world().Destroy(&m->gameObject());
        host.Step();
        RestoreAssetRoot();
    }
}

TEST_F(LocalizationTest, RepeatedKeysKeepTheirFirstValueAndBadItemsAreSkipped) {
    // Items count from 0: number 3 repeats A, numbers 1, 4, 5, 6 and 7 lack a usable string key or
    // value, and 0, 2 and 8 remain. The English file holds another value for A, so an unwanted
    // fallback would show.
    UseAssetRoot({{"localizedText_ko.json", R"({"version": 2, "items":[
        {"key":"A","value":"first"},
        5,
        {"key":"B","value":"b"},
        {"key":"A","value":"second"},
        {"key":7,"value":"x"},
        {"value":"no key"},
        {"key":"C"},
        {"key":"D","value":null},
        {"key":"E","value":"e\\nf","comment":"extra members are ignored"}
    ]})"},
                  {"localizedText_en.json", R"({"items":[{"key":"A","value":"english"}]})"}});
    LocalizationManager* m = MakeManager();
    ASSERT_TRUE(LoadAndWait(*m, "localizedText_ko.json"));
    EXPECT_EQ(m->localizedText.size(), 3u);
    EXPECT_EQ(m->GetLocalizedValue("A"), "first");
    EXPECT_EQ(m->GetLocalizedValue("B"), "b");
    // In the raw string, JSON reads the double backslash as one, so the table holds a backslash
    // and an n, and the lookup makes a line break of them.
    EXPECT_EQ(m->GetLocalizedValue("E"), "e\nf");
    EXPECT_EQ(m->GetLocalizedValue("C"), "Localized text not found");
    // A repeated key gets its own warning that names the file and the key; it is not counted among
    // the skipped items.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"localizedText_ko.json", "\"A\"", "first value is kept"}), 1);
    for (const char* item : {"items[1]", "items[4]", "items[5]", "items[6]", "items[7]"})
        EXPECT_EQ(log.Count(LogLevel::Warning, {"localizedText_ko.json", item, "skipped"}), 1) << item;
    // Bad items cost only themselves: the rest of the file is used and the language does not
    // change.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"falling back"}), 0);
    EXPECT_EQ(
        log.Count(LogLevel::Info, {"[LocalizationManager] Data loaded, dictionary contains: 3 entries"}), 1);
}

TEST_F(LocalizationTest, ReloadReplacesTheTable) {
    UseAssetRoot(
        {{"localizedText_ko.json", R"({"items":[{"key":"A","value":"ko"},{"key":"K","value":"k"}]})"},
         {"localizedText_ja.json", R"({"items":[{"key":"A","value":"ja"}]})"}});
    LocalizationManager* m = MakeManager();
    ASSERT_TRUE(LoadAndWait(*m, "localizedText_ko.json"));
    // K is only in the Korean file, so finding it after this load would mean that the tables were
    // merged.
    ASSERT_TRUE(LoadAndWait(*m, "localizedText_ja.json"));
    EXPECT_EQ(m->GetLocalizedValue("A"), "ja");
    EXPECT_EQ(m->GetLocalizedValue("K"), "Localized text not found");
}

// Covers the label's whole path: activation looks up its key, converts the line break and takes
// the dynamic font of the stored language.
TEST_F(LocalizationTest, LocalizedTextFillsItsLabelOnceWhenFirstActivated) {
    LocalizationManager* m = MakeManager();
    NameFonts(*m);
    m->localizedText = {{"TITLE", "Nine\\nChests"}, {"OTHER", "o"}};
    Prefs::SetString(PrefKeys::System_Language, "ChineseTraditional");

    GameObject* o = host.world().CreateObject("Title");
    // Inactive before the components are added, so the key can be set before the text is filled
    // in. On an active object the fill could come before the key.
    o->SetActive(false);
    auto* label = o->AddComponent<TextLabel>();
    label->text = "placeholder";
    o->AddComponent<LocalizedText>()->key = "TITLE";
    EXPECT_EQ(label->text, "placeholder") << "filled before it was ever active";

    o->SetActive(true);
    EXPECT_EQ(label->text, "Nine\nChests");
    // Traditional Chinese uses the English dynamic font, as in the font table above.
    EXPECT_EQ(label->fontId, "_font_English_Dynamic");

    // Once shown, the label keeps its text until its scene is reloaded.
    m->localizedText["TITLE"] = "changed";
    Prefs::SetString(PrefKeys::System_Language, "Korean");
    // Text and language have both changed by now, so switching the object off and on would show
    // either change if the label were filled again.
    o->SetActive(false);
    o->SetActive(true);
    host.Step();
    EXPECT_EQ(label->text, "Nine\nChests");
    EXPECT_EQ(label->fontId, "_font_English_Dynamic");

    // A key the table lacks shows the missing-text string in the language's font.
    GameObject* missing = host.world().CreateObject("Missing");
    missing->SetActive(false);
    auto* missingLabel = missing->AddComponent<TextLabel>();
    missing->AddComponent<LocalizedText>()->key = "NOPE";
    missing->SetActive(true);
    EXPECT_EQ(missingLabel->text, "Localized text not found");
    // The stored language has been Korean since the change above, so this first activation uses
    // the Korean font although the older label keeps its own.
    EXPECT_EQ(missingLabel->fontId, "_font_Korea_Dynamic");
}

TEST_F(LocalizationTest, OneManagerLivesAcrossScenesAndASecondRemovesItself) {
    host.world().RegisterScene("start", [](World& w) { w.CreateObject("Start"); });
    host.world().RegisterScene("main", [](World& w) { w.CreateObject("Main"); });
    host.Load("start");

    // The manager sits on a child object on purpose: to survive a scene load, its parent has to be
    // kept as well.
    GameObject* top = host.world().CreateObject("Managers");
    GameObject* child = host.world().CreateObject("LocalizationManager", top);
    auto* first = child->AddComponent<LocalizationManager>();
    first->localizedText["A"] = "a";
    ASSERT_EQ(LocalizationManager::instance, first);
    // A handle tests false once its object is gone, whereas a raw pointer would dangle. It is used
    // below to ask whether the object still exists.
    const ObjectHandle firstHandle = child->handle();

    GameObject* second = host.world().CreateObject("LocalizationManager (2)");
    // Taken before the component is added, because adding it is what makes the object remove
    // itself.
    const ObjectHandle secondHandle = second->handle();
    second->AddComponent<LocalizationManager>();
    // The check comes after a step, which gives the removal time to take effect.
    host.Step();
    EXPECT_FALSE(secondHandle) << "the second manager's object should be gone";
    EXPECT_EQ(LocalizationManager::instance, first);

    // The surviving one (its whole top-level object) outlives scene loads.
    host.Load("main");
    host.Step();
    ASSERT_TRUE(firstHandle);
    EXPECT_EQ(host.world().activeSceneName(), "main");
    EXPECT_EQ(LocalizationManager::instance, first);
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("A"), "a");

    // Destroying the parent takes the manager with it, and instance must then be null rather than
    // point at a dead object.
    host.world().Destroy(top);
    host.Step();
    EXPECT_EQ(LocalizationManager::instance, nullptr);

    // With the old one gone, a new manager takes over.
    auto* fresh = host.world().CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
    EXPECT_EQ(LocalizationManager::instance, fresh);
}

// --- the web GET the loader relies on -----------------------------------------------------

class WebRequestTest : public ::testing::Test {
protected:
    // Builds a small asset folder with one readable file, and a second file next to that folder
    // which must stay out of reach. The process id in both names keeps parallel runs apart.
    void SetUp() override {
        _root = fs::temp_directory_path() / ("nc_web_" + std::to_string(::getpid()));
        fs::create_directories(_root / "sub");
        std::ofstream(_root / "sub" / "a.txt") << "hello";
        _outside = fs::temp_directory_path() / ("nc_web_outside_" + std::to_string(::getpid()) + ".txt");
        std::ofstream(_outside) << "secret";
        _savedRoot = Assets::Root();
        Assets::SetRoot(_root.string());
    }
    // The root is restored before the folder it pointed to is deleted, and errors while deleting
    // are ignored.
    void TearDown() override {
        Assets::SetRoot(_savedRoot);
        std::error_code ec;
        fs::remove_all(_root, ec);
        fs::remove(_outside, ec);
    }

    // Polls in real time, since no host is stepped here. The steady clock isn't moved by changes
    // to the system time, and the final isDone() still counts an answer that came in during the
    // last sleep.
    static bool WaitDone(const WebRequest& r, double seconds = 8.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!r.isDone() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return r.isDone();
    }

    fs::path _root, _outside;
    std::string _savedRoot;
};

TEST_F(WebRequestTest, PackagePathsAreReadAtOnceAndMayNotLeaveTheAssetFolder) {
    struct Case {
        std::string path;
        bool ok;
    };
    // The path with .. in the third row ends up inside the folder again and is accepted. The last
    // three rows all lead to the outside file, by a relative path, an absolute one and one that
    // starts with the root itself.
    const Case cases[] = {
        {"sub/a.txt", true},
        {(_root / "sub" / "a.txt").string(), true},
        {(_root / "sub" / ".." / "sub" / "a.txt").string(), true},
        {"sub/missing.txt", false},
        {"sub", false},
        {"", false},
        {"../" + _outside.filename().string(), false},
        {_outside.string(), false},
        {(_root / ".." / _outside.filename()).string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(c.path);
        // Unlike the web requests below, no waiting is allowed here.
        ASSERT_TRUE(r->isDone()) << "a package file is read at once";
        EXPECT_EQ(r->failed(), !c.ok);
        // A failed read gives no text, so nothing of the outside file's content gets through.
        EXPECT_EQ(r->text(), c.ok ? "hello" : "");
        EXPECT_EQ(r->error().empty(), c.ok);
    }
}

TEST_F(WebRequestTest, WebAddressesAreFetchedWithoutBlockingTheCaller) {
    struct Case {
        const char* name;
        std::string response;
        bool failed;
        std::string body;
        long code;
        std::string error;
    };
    // One byte over the limit, the smallest body that must be refused.
    const std::string big(WebRequest::kMaxBodyBytes + 1, 'x');
    // A 404 counts as failed but keeps its body and code. The two bodies that are too large fail
    // although the code is 200: one is noticed only while it arrives, the other announces 9999999
    // bytes, more than the 4194304 of 4 MiB.
    const Case cases[] = {
        {"ok", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\n1.52", false, "1.52", 200,
         ""},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nno page !",
         true, "no page !", 404, "HTTP 404"},
        {"too large, no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, true, "", 200,
         "larger than 4 MiB"},
        {"too large, announced", "HTTP/1.1 200 OK\r\nContent-Length: 9999999\r\nConnection: close\r\n\r\n",
         true, "", 200, "larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server holds its answer until Release, so the checks for an unfinished request don't
        // depend on timing.
        LoopbackServer server(c.response, LoopbackServer::Answer::WhenReleased);
        auto r = WebRequest::Get(server.url());
        EXPECT_FALSE(r->isDone()) << "the answer is still held back";
        EXPECT_FALSE(r->failed());
        EXPECT_EQ(r->text(), "");
        server.Release();
        ASSERT_TRUE(WaitDone(*r));
        EXPECT_EQ(r->failed(), c.failed) << r->error();
        // The rows that are too large name no body, so they only require that the text kept stays
        // within the limit.
        if (c.body.empty())
            EXPECT_TRUE(r->text().size() <= WebRequest::kMaxBodyBytes);
        else
            EXPECT_EQ(r->text(), c.body);
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    }
}

TEST_F(WebRequestTest, UnreachableAddressFailsWithAnError) {
    auto r = WebRequest::Get(LoopbackServer::UnreachableUrl());
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_TRUE(r->failed());
    EXPECT_FALSE(r->error().empty());
    // No HTTP answer arrived, so there is no status code and it stays 0; the error text alone
    // tells what happened.
    EXPECT_EQ(r->responseCode(), 0);
}

}  // namespace
}  // namespace nc
