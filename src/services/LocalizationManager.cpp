/*
 * Loads one language's texts into a key-to-value table and answers lookups from it, and picks
 * fonts by the stored language. LoadLocalizedText clears the table and starts the LoadAndroid
 * coroutine, which fetches the file, has Parse turn it into records and Fill enter them, and then
 * sets isReady. A failed file sends the coroutine round once more with the English one. Lookups
 * before that moment find an empty or unfinished table and give the missing-text string. The font
 * getters do not depend on the load; they read the language from the preferences.
 */
#include "services/LocalizationManager.h"

#include <exception>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/PrefKeys.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/WebRequest.h"
#include "platform/World.h"

namespace nc {

namespace {

using Json = nlohmann::json;

const std::string kLogPrefix = "[LocalizationManager] ";

std::string Where(const std::string& filePath) {
    return kLogPrefix + "LoadAndroid() " + filePath + ": ";
}

// A path without a slash is returned whole, as it is already a file name.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The English file in the same folder as the given one.
std::string FallbackPathFor(const std::string& path) {
    // The slash stays in the folder part, so "a/localizedText_ko.json" gives
    // "a/localizedText_en.json"; without a slash the folder is empty.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + std::string(LocalizationManager::FALLBACK_FILE);
}

// Reads the file's records into `out`. Returns what makes the whole file unusable, or an empty
// string. Items that are not {"key": string, "value": string} are skipped with a log line, so a
// single bad entry costs one text rather than the language.
std::string Parse(const std::string& text, const std::string& filePath, LocalizationData& out) {
    Json doc;
    try {
        // The library throws on malformed text. Caught here, it becomes a problem string like the
        // others, so LoadAndroid has one way of handling a bad file.
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    }
    if (!doc.is_object()) return "the top level is not a JSON object";
    auto items = doc.find("items");
    if (items == doc.end()) return "no \"items\" member";
    if (!items->is_array()) return "\"items\" is not an array";

    out.items.reserve(items->size());
    size_t index = 0;
    for (const Json& item : *items) {
        // The index advances here, before the checks below can skip the item, so the log names the
        // item's real position in the file.
        const std::string at = "items[" + std::to_string(index++) + "]";
        if (!item.is_object()) {
            Log::Warning(Where(filePath) + at + " is not an object; skipped");
            continue;
        }
        auto key = item.find("key");
        auto value = item.find("value");
        if (key == item.end() || !key->is_string()) {
            Log::Warning(Where(filePath) + at + " has no string \"key\"; skipped");
            continue;
        }
        if (value == item.end() || !value->is_string()) {
            Log::Warning(Where(filePath) + at + " (" + key->get_ref<const std::string&>() +
                         ") has no string \"value\"; skipped");
            continue;
        }
        out.items.push_back({key->get<std::string>(), value->get<std::string>()});
    }
    return {};
}

}  // namespace

void LocalizationManager::Awake() {
    if (!KeepSingleInstance(instance, *this)) return;
}

void LocalizationManager::OnDestroy() {
    // A second copy being destroyed must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

void LocalizationManager::LoadLocalizedText(std::string fileName) {
    // A load still in flight would otherwise pour its texts into the new table.
    StopAllCoroutines();
    // Fill only adds and never replaces, so texts of the former language would win over the new
    // ones if the table were not emptied first.
    localizedText = {};
    StartCoroutine(LoadAndroid(Assets::Root() + "/" + std::string(LOCALIZATION_FOLDER) + "/" + fileName));
}

// Takes the path by value: the coroutine can be suspended after the caller's temporary string is
// gone, and it also changes the path when it falls back.
Routine LocalizationManager::LoadAndroid(std::string filePath) {
    bool fellBack = false;
    while (true) {
        std::shared_ptr<WebRequest> request = WebRequest::Get(filePath);
        if (!request->isDone()) {
            // The condition holds its own share of the request, which keeps it alive while the
            // coroutine waits.
            auto done = [request] { return request->isDone(); };
            co_await WaitUntil(done);
        }
        // Stored before success is known and overwritten by a second pass, so after a fallback it
        // holds the English file's text.
        dataAsJson = request->text();

        // Fresh on each pass, so no record of a failed file is carried into the fallback.
        LocalizationData data;
        std::string problem;
        if (request->failed())
            problem = "cannot be fetched (" + request->error() + ")";
        else
            problem = Parse(dataAsJson, filePath, data);

        if (problem.empty()) {
            Fill(data, filePath);
            Log::Info(kLogPrefix + "Data loaded, dictionary contains: " +
                      std::to_string(localizedText.size()) + " entries");
            isReady = true;
            co_return;
        }

        Log::Error(Where(filePath) + problem);
        // Both tests stop the loop from fetching English twice: the flag after a fallback, the
        // name when English was the file asked for. A broken Korean file therefore leads to two
        // fetches at most, a broken English one to a single fetch.
        if (!fellBack && FileNameOf(filePath) != FALLBACK_FILE) {
            fellBack = true;
            filePath = FallbackPathFor(filePath);
            Log::Warning(kLogPrefix + "LoadAndroid() falling back to " + filePath);
            continue;
        }
        // Nothing usable: become ready anyway so that the start scene moves on; every label
        // then shows the missing-text string instead of the game hanging on the loading screen.
        localizedText = {};
        Log::Error(kLogPrefix + "LoadAndroid() no usable localization file; continuing with an empty table");
        isReady = true;
        co_return;
    }
}

void LocalizationManager::Fill(const LocalizationData& data, const std::string& filePath) {
    localizedText.reserve(data.items.size());
    for (const LocalizationItem& item : data.items) {
        // emplace leaves an existing entry untouched and reports false in second, which is how a
        // repeated key is noticed.
        if (!localizedText.emplace(item.key, item.value).second)
            Log::Warning(Where(filePath) + "key \"" + item.key + "\" repeats; its first value is kept");
    }
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
    std::string out;
    AppendLocalizedValue(out, key);
    return out;
}

void LocalizationManager::AppendLocalizedValue(std::string& out, std::string_view key) const {
    auto it = localizedText.find(std::string(key));
    if (it == localizedText.end()) {
        // Appended as it stands; the line-break replacement below applies to found texts only.
        out.append(missingTextString);
        return;
    }
    const std::string& value = it->second;
    // An upper bound, since each replaced pair shrinks from two characters to one.
    out.reserve(out.size() + value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // JSON parsing has already turned its own escapes into characters, so a pair still found
        // here was written with a doubled backslash in the file. The length test keeps a backslash
        // at the very end as it is, and a backslash before another letter is copied unchanged.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(value[i]);
        }
    }
}

namespace {

using FontField = std::string LocalizationManager::*;
using MaterialField = std::vector<std::string> LocalizationManager::*;

// Holds pointers to members, not font names, so one constant table serves the manager and a lookup
// returns whatever the fields contain at that time.
struct FontRow {
    std::string_view language;  // empty: any other language
    FontField font, dynamic, textMesh;
    MaterialField materials;
};

using M = LocalizationManager;
// Which fonts each language uses. Some languages borrow another's dynamic font (Traditional
// Chinese uses the English one, whose chain reaches the Traditional glyphs).
const FontRow kFontRows[] = {
    {"Korean", &M::_font_Korea, &M::_font_Korea_Dynamic, &M::_fontSDF_Korea, &M::_fontMat_Korea},
    {"Japanese", &M::_font_Japan, &M::_font_Japan_Dynamic, &M::_fontSDF_Japan, &M::_fontMat_Japan},
    {"ChineseSimplified", &M::_font_Chinese, &M::_font_Chinese_Dynamic, &M::_fontSDF_Chinese,
     &M::_fontMat_Chinese},
    {"ChineseTraditional", &M::_font_Chinese_Traditional, &M::_font_English_Dynamic,
     &M::_fontSDF_Chinese_Traditional, &M::_fontMat_Chinese_Traditional},
    {"German", &M::_font_German, &M::_font_Spain_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
    {"French", &M::_font_French, &M::_font_Spain_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
    {"Spanish", &M::_font_Spain, &M::_font_Spain_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
    {"Italian", &M::_font_Italian, &M::_font_Spain_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
    {"Portuguese", &M::_font_Portuguese, &M::_font_Spain_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
    {"Russian", &M::_font_Russian, &M::_font_Russian_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
    {"Vietnamese", &M::_font_Vietnamese, &M::_font_Russian_Dynamic, &M::_fontSDF_English,
     &M::_fontMat_English},
    {"Thai", &M::_font_Thai, &M::_font_English_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
    {"Indonesian", &M::_font_Indonesian, &M::_font_English_Dynamic, &M::_fontSDF_English,
     &M::_fontMat_English},
    {"", &M::_font_English, &M::_font_English_Dynamic, &M::_fontSDF_English, &M::_fontMat_English},
};

const FontRow& CurrentRow() {
    const std::string language = Prefs::GetString(PrefKeys::System_Language);
    for (const FontRow& row : kFontRows)
        if (row.language == language) return row;
    // The row with the empty language must stay last, because this takes the last row for any name
    // not listed, such as "English".
    return kFontRows[std::size(kFontRows) - 1];
}

}  // namespace

const std::string& LocalizationManager::GetFont() const {
    return this->*CurrentRow().font;
}

const std::string& LocalizationManager::GetFont_Dynamic() const {
    return this->*CurrentRow().dynamic;
}

const std::string& LocalizationManager::GetFont_TextMesh() const {
    return this->*CurrentRow().textMesh;
}

const std::string& LocalizationManager::GetFont_Material(int Index) const {
    // A static string, so that the returned reference remains valid after the call.
    static const std::string none;
    const std::vector<std::string>& list = this->*CurrentRow().materials;
    // Must precede the next test, whose front() is undefined on an empty list. With two materials,
    // Index 1 gives the second, while -1 or 2 gives the first.
    if (list.empty()) return none;
    if (Index < 0 || static_cast<size_t>(Index) >= list.size()) return list.front();
    return list[static_cast<size_t>(Index)];
}

}  // namespace nc
