// The desktop backend's fonts: named font roles read from assets/data/fonts.json, each a fallback
// chain of installed families found through fontconfig.
//
// A role lists families in order of preference; text is drawn in runs, each in the first face of
// the chain that has its glyphs (Noto Sans Thai has no Latin, so Thai text needs Noto Sans after
// it). A face is one font file and face index: the CJK collection holds one face per language
// style, and fontconfig tells which. Faces open lazily per pixel size and stay open, so drawing
// never reopens a font per frame. fonts.json is the one place that names families; a broken file
// or a family that is not installed is logged with the file and field and falls back to the
// default chain ("sans-serif"), never to a crash.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

typedef struct _TTF_Font TTF_Font;

namespace nc {

enum class FontStyle { Regular, Bold };

// The writing systems we tell the shaper about; one per run. Common covers digits, punctuation
// and spaces, which take the script of the text around them.
enum class Script { Common, Latin, Cyrillic, Thai, Hangul, Han, Hiragana, Katakana };

// Index of a face in the library; stable for the library's life.
using FaceId = int;

struct FontFace {
    std::string family;  // as fontconfig named the match
    std::string file;
    int index = 0;  // face index inside the file (collections)
    FontStyle style = FontStyle::Regular;
    bool syntheticBold = false;  // bold was asked for but the family has no bold face
};

struct FontRole {
    std::string name;
    std::vector<FaceId> faces;  // the fallback chain, preferred first; empty only without any font
    FontStyle style = FontStyle::Regular;
    int pixelSize = 0;  // the size labels of this role are designed at
};

class FontLibrary {
public:
    static constexpr std::string_view kDefaultFile = "data/fonts.json";
    static constexpr int kDefaultPixelSize = 28;
    // More than any one text needs (a chain at one size), so a layout never sees its fonts closed.
    static constexpr size_t kMaxOpenFonts = 48;
    // Faces from large files (the CJK collections) cost megabytes each when open: only this
    // many stay open at once, the least recently used going first. A chain holds two or three.
    static constexpr size_t kMaxOpenLargeFonts = 6;
    static constexpr uintmax_t kLargeFontFileBytes = 4 * 1024 * 1024;

    // Reads kDefaultFile from the assets.
    FontLibrary();
    // Reads roles from the given text; fileName only names it in log lines.
    FontLibrary(std::string_view fontsJson, std::string_view fileName);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The role of that name. An empty name is the default role; an unknown one is too, logged
    // once per name.
    const FontRole& Role(std::string_view name);
    // The role drawn in bold: itself when it is bold already, else a twin over the same families
    // in their bold faces (a family without one is emboldened), made on first use.
    const FontRole& BoldRole(std::string_view name);
    const FontRole& DefaultRole() const { return _defaultRole; }
    bool HasRole(std::string_view name) const;
    // The role fonts.json assigns to a localization font field ("_font_Korea"), or empty.
    std::string_view RoleOfField(std::string_view field) const;

    const FontFace& Face(FaceId id) const { return _faces.at(static_cast<size_t>(id)); }
    size_t FaceCount() const { return _faces.size(); }

    // The face opened at that pixel size, or null when the file cannot be opened (logged once).
    TTF_Font* Font(FaceId face, int pixelSize);
    // Whether the face has a glyph for the codepoint (false when it cannot be opened).
    bool Provides(FaceId face, char32_t codepoint);
    // Fonts currently open for drawing (the probes behind Provides not counted).
    size_t OpenFontCount() const { return _open.size(); }
    size_t OpenLargeFontCount() const { return _largeOpen; }

    // Sets the shaper's script and left-to-right direction for the next run drawn with font.
    static void PrepareRun(TTF_Font* font, Script script);
    // ISO 15924 tag the shaper takes ("Thai", "Hang", "Latn", ...).
    static const char* ScriptTag(Script script);

private:
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
        bool large = false;
    };
    // Closes the least recently used open font (of the large ones only, when onlyLarge).
    void CloseOldest(bool onlyLarge);

    void Load(std::string_view json, std::string_view fileName);
    void LoadRole(const std::string& name, const nlohmann::json& role, std::string_view fileName);
    // Appends the face fontconfig gives for the family, or -1 when the family is not installed
    // (a substitute is taken only when acceptSubstitute). offered names what fontconfig offered.
    FaceId Resolve(const std::string& family, FontStyle style, bool acceptSubstitute, std::string& offered);
    std::vector<FaceId> DefaultChain(FontStyle style);
    TTF_Font* Probe(FaceId face);

    std::vector<FontFace> _faces;
    std::map<std::string, FaceId> _faceByKey;  // file + index + synthetic bold
    std::map<std::string, FontRole, std::less<>> _roles;
    std::map<std::string, std::vector<std::string>, std::less<>> _families;  // per role, as listed
    std::map<std::string, FontRole, std::less<>> _boldRoles;
    std::map<std::string, std::string, std::less<>> _fieldRoles;
    FontRole _defaultRole;
    std::set<std::string, std::less<>> _unknownRolesLogged;
    std::unordered_map<uint64_t, OpenFont> _open;  // (face, pixel size) -> font
    std::vector<TTF_Font*> _probes;                // per face, opened on first Provides
    std::vector<bool> _unopenable;                 // per face, logged once
    std::vector<bool> _large;                      // per face: its file is a large one
    size_t _largeOpen = 0;
    uint64_t _useCounter = 0;
    bool _ttfStarted = false;
};

}  // namespace nc
