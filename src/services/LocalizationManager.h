// The game's one localization manager: owns the table of texts of the current language, loaded
// once from that language's file in the streaming assets, and names the fonts that suit the
// language. It lives across scene loads; a second copy removes itself.
//
// A file that cannot be fetched or parsed never leaves the start scene waiting: a broken file
// falls back to the English one, and when that is broken too the manager becomes ready with an
// empty table (every lookup then shows the missing-text string).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "services/LocalizationItem.h"

namespace nc {

class LocalizationManager : public ComponentOf<LocalizationManager> {
public:
    // The folder of the localization files inside the streaming assets.
    static constexpr std::string_view LOCALIZATION_FOLDER = "localization";
    static constexpr std::string_view FALLBACK_FILE = "localizedText_en.json";
    static constexpr std::string_view MISSING_TEXT = "Localized text not found";

    static inline LocalizationManager* instance = nullptr;

    // Fonts of plain interface labels, as font role names (see assets/data/fonts.json).
    std::string _font_English;
    std::string _font_English_Dynamic;
    std::string _font_Korea;
    std::string _font_Korea_Dynamic;
    std::string _font_Japan;
    std::string _font_Japan_Dynamic;
    std::string _font_Chinese;
    std::string _font_Chinese_Dynamic;
    std::string _font_Chinese_Traditional;
    std::string _font_Spain;
    std::string _font_Spain_Dynamic;
    std::string _font_Italian;
    std::string _font_Portuguese;
    std::string _font_German;
    std::string _font_French;
    std::string _font_Russian;
    std::string _font_Russian_Dynamic;
    std::string _font_Vietnamese;
    std::string _font_Thai;
    std::string _font_Indonesian;
    std::string _font_NotoSans;  // held for the scene; no lookup returns it

    // Fonts of the text-mesh labels that float over the field.
    std::string _fontSDF_English;
    std::string _fontSDF_Korea;
    std::string _fontSDF_Japan;
    std::string _fontSDF_Chinese;
    std::string _fontSDF_Chinese_Traditional;

    // Materials of those fonts, by name; callers use the first.
    std::vector<std::string> _fontMat_English;
    std::vector<std::string> _fontMat_Korea;
    std::vector<std::string> _fontMat_Japan;
    std::vector<std::string> _fontMat_Chinese;
    std::vector<std::string> _fontMat_Chinese_Traditional;

    // The loaded table, key to value.
    std::unordered_map<std::string, std::string> localizedText;
    bool isReady = false;
    std::string missingTextString{MISSING_TEXT};
    // The raw text of the last file fetched, for inspection.
    std::string dataAsJson;

    void Awake() override;
    void OnDestroy() override;

    // Empties the table and starts loading the file of that name from the localization folder.
    // Returns at once; IsReady() tells when the load has completed.
    void LoadLocalizedText(std::string fileName);
    // Fetches, parses and fills the table from the file at filePath.
    Routine LoadAndroid(std::string filePath);
    bool IsReady() const { return isReady; }

    // The key's text with each backslash + 'n' turned into a line break, or missingTextString.
    std::string GetLocalizedValue(std::string_view key) const;
    // The same text appended to `out`: a label rebuilt in its own buffer allocates nothing once
    // that buffer has grown.
    void AppendLocalizedValue(std::string& out, std::string_view key) const;

    // The fonts of the language stored in "System_Language", read afresh on every call.
    const std::string& GetFont() const;
    const std::string& GetFont_Dynamic() const;
    const std::string& GetFont_TextMesh() const;
    // Material Index of the language's list; the first for an index outside it, and an empty
    // name when the list is empty.
    const std::string& GetFont_Material(int Index) const;

private:
    // Adds the items in file order; a repeated key keeps its first value.
    void Fill(const LocalizationData& data, const std::string& filePath);
};

}  // namespace nc
