/*
 * Turns JSON text into named font roles, each a list of face ids, and later into open SDL_ttf
 * fonts. Both constructors end in Load, which calls LoadRole per role; Resolve asks fontconfig for
 * a file and gives it an id that indexes four parallel vectors. Font then opens a face at a size
 * and evicts the least recently used one at a cap, while Provides asks a separate probe font that
 * stays open. Bad input is logged and replaced by a default. Fonts are closed before SDL_ttf is
 * shut down.
 */
#include "platform/sdl/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace nc {

namespace {

using Json = nlohmann::json;

// The generic family fontconfig always answers: the last resort of every chain.
constexpr const char* kDefaultFamily = "sans-serif";
constexpr const char* kDefaultRoleName = "default";
constexpr int kMaxPixelSize = 512;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

void Complain(std::string_view fileName, const std::string& what) {
    Log::Error("[FontLibrary] " + std::string(fileName) + ": " + what);
}

// Packs both numbers into one map key: face 2 at 28 pixels gives 2 * 2^32 + 28 = 8589934620. Going
// through uint32_t keeps a sign from spreading into the other half, so two different pairs never
// share a key.
uint64_t OpenKey(FaceId face, int pixelSize) {
    return static_cast<uint64_t>(static_cast<uint32_t>(face)) << 32 | static_cast<uint32_t>(pixelSize);
}

}  // namespace

FontLibrary::FontLibrary() {
    // The result is kept because the destructor may call TTF_Quit only for a start that succeeded.
    // After a failure the roles are still loaded, and opening fonts then fails one face at a time.
    _ttfStarted = TTF_Init() == 0;
    if (!_ttfStarted)
        Log::Error(std::string("[FontLibrary] cannot start the font renderer: ") + TTF_GetError());
    std::optional<std::string> text = Assets::ReadText(kDefaultFile);
    if (text) {
        Load(*text, kDefaultFile);
    } else {
        Complain(kDefaultFile, "cannot be read; using the default font chain");
        Load({}, {});
    }
}

FontLibrary::FontLibrary(std::string_view fontsJson, std::string_view fileName) {
    _ttfStarted = TTF_Init() == 0;
    if (!_ttfStarted)
        Log::Error(std::string("[FontLibrary] cannot start the font renderer: ") + TTF_GetError());
    Load(fontsJson, fileName);
}

FontLibrary::~FontLibrary() {
    for (auto& [key, open] : _open) TTF_CloseFont(open.font);
    for (TTF_Font* probe : _probes)
        if (probe) TTF_CloseFont(probe);
    // TTF_Init counts its callers; this balances ours and leaves the host's in place.
    if (_ttfStarted) TTF_Quit();
}

// --- loading ------------------------------------------------------------------------

void FontLibrary::Load(std::string_view json, std::string_view fileName) {
    if (!FcInit()) Log::Error("[FontLibrary] fontconfig cannot start; no font can be found");

    Json doc;
    bool ok = !fileName.empty();  // empty: the file could not be read (already reported)
    if (ok) {
        try {
            doc = Json::parse(json.begin(), json.end());
        } catch (const Json::exception& e) {
            Complain(fileName,
                     std::string("not valid JSON (") + e.what() + "); using the default font chain");
            ok = false;
        }
    }
    if (ok && !doc.is_object()) {
        Complain(fileName, "the top level is not an object; using the default font chain");
        ok = false;
    }
    if (ok) {
        auto roles = doc.find("roles");
        if (roles == doc.end() || !roles->is_object()) {
            Complain(fileName, "field \"roles\" is missing or not an object; using the default font chain");
        } else {
            // Roles come first because defaultRole and fields below are checked against the names
            // collected in _roles. LoadRole stores an entry even for a broken role, so a reference
            // to it still resolves.
            for (auto it = roles->begin(); it != roles->end(); ++it) LoadRole(it.key(), it.value(), fileName);
        }
    }

    // Set before defaultRole is looked at, so each failing branch below can simply leave it in
    // place.
    _defaultRole =
        FontRole{kDefaultRoleName, DefaultChain(FontStyle::Regular), FontStyle::Regular, kDefaultPixelSize};
    if (ok && !_roles.empty()) {
        auto def = doc.find("defaultRole");
        if (def == doc.end() || !def->is_string()) {
            Complain(fileName,
                     "field \"defaultRole\" is missing or not a string; using the default font chain");
        } else if (auto role = _roles.find(def->get<std::string>()); role == _roles.end()) {
            Complain(fileName, "defaultRole: no role " + Quoted(def->get<std::string>()) +
                                   "; using the default font chain");
        } else {
            // A copy that keeps the role's own name, not "default": BoldRole uses that name to
            // find the families the role was built from.
            _defaultRole = role->second;
        }
    }

    if (ok) {
        auto fields = doc.find("fields");
        if (fields != doc.end()) {
            if (!fields->is_object()) {
                Complain(fileName, "field \"fields\" is not an object; ignored");
            } else {
                for (auto it = fields->begin(); it != fields->end(); ++it) {
                    const std::string where = "fields." + it.key();
                    if (!it->is_string()) {
                        Complain(fileName, where + ": not a string; the field uses the default role");
                    } else if (!_roles.count(it->get<std::string>())) {
                        Complain(fileName, where + ": no role " + Quoted(it->get<std::string>()) +
                                               "; the field uses the default role");
                    } else {
                        _fieldRoles[it.key()] = it->get<std::string>();
                    }
                }
            }
        }
    }
    if (_defaultRole.faces.empty()) Log::Error("[FontLibrary] no font is installed; texts cannot be drawn");
}

// Builds one role, replacing each unusable field by its default on its own, so a bad size does not
// cost the role its families. The result goes into _roles under the given name in either case.
void FontLibrary::LoadRole(const std::string& name, const Json& role, std::string_view fileName) {
    const std::string where = "roles." + name;
    FontRole out{name, {}, FontStyle::Regular, kDefaultPixelSize};
    if (!role.is_object()) {
        Complain(fileName, where + ": not an object; using the default font chain");
        out.faces = DefaultChain(out.style);
        _roles[name] = std::move(out);
        return;
    }

    if (auto style = role.find("style"); style != role.end()) {
        const std::string value = style->is_string() ? Lower(style->get<std::string>()) : std::string();
        if (value == "bold")
            out.style = FontStyle::Bold;
        else if (value != "regular")
            Complain(fileName, where + ".style: not \"regular\" or \"bold\"; using regular");
    }

    auto size = role.find("pixelSize");
    if (size == role.end()) {
        Complain(fileName, where + ".pixelSize: missing; using " + std::to_string(kDefaultPixelSize));
    } else if (!size->is_number_integer() || size->get<int64_t>() < 1 ||
               size->get<int64_t>() > kMaxPixelSize) {
        Complain(fileName, where + ".pixelSize: not a whole number from 1 to " +
                               std::to_string(kMaxPixelSize) + "; using " +
                               std::to_string(kDefaultPixelSize));
    } else {
        out.pixelSize = size->get<int>();
    }

    auto families = role.find("families");
    if (families == role.end() || !families->is_array() || families->empty()) {
        Complain(fileName, where + ".families: missing, not a list or empty; using the default font chain");
    } else {
        for (size_t i = 0; i < families->size(); ++i) {
            const Json& family = (*families)[i];
            const std::string at = where + ".families[" + std::to_string(i) + "]";
            if (!family.is_string()) {
                Complain(fileName, at + ": not a string; skipped");
                continue;
            }
            // Recorded before the lookup and whatever its outcome, so BoldRole can ask again for
            // the same families in the same order.
            _families[name].push_back(family.get<std::string>());
            std::string offered;
            FaceId face = Resolve(family.get<std::string>(), out.style, false, offered);
            if (face < 0) {
                Complain(fileName, at + ": family " + Quoted(family.get<std::string>()) +
                                       " is not installed (fontconfig offers " + Quoted(offered) +
                                       "); skipped");
                continue;
            }
            if (std::find(out.faces.begin(), out.faces.end(), face) == out.faces.end())
                out.faces.push_back(face);
        }
        if (out.faces.empty())
            Complain(fileName, where + ": no family of the chain is installed; using the default font chain");
    }
    // Every chain ends in the default face, so text the listed families lack still finds a glyph
    // when the machine has one, and a chain whose families are all missing still draws.
    for (FaceId face : DefaultChain(out.style))
        if (std::find(out.faces.begin(), out.faces.end(), face) == out.faces.end()) out.faces.push_back(face);
    _roles[name] = std::move(out);
}

// Asks fontconfig for the best match, checks that it is the wanted family, and returns the id for
// its file, index and emboldening, adding a face only when that combination is new. It returns -1
// when there is no match, no file, or only a substitute that the caller does not accept. offered
// is filled for the caller's log line in each case.
FaceId FontLibrary::Resolve(const std::string& family, FontStyle style, bool acceptSubstitute,
                            std::string& offered) {
    offered = "nothing";
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return -1;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return -1;

    // fontconfig always answers with something; only the family we asked for counts, since a
    // substitute would take glyphs away from the faces later in the chain.
    bool same = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, for example one per language. Any of them may equal
    // the requested one, while the first is what gets reported.
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (n == 0) offered = reinterpret_cast<const char*>(name);
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) same = true;
    }
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR;
    const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    // Copied now, because the text belongs to match and is gone after FcPatternDestroy below.
    std::string path = hasFile ? reinterpret_cast<const char*>(file) : "";
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternDestroy(match);
    if (path.empty() || (!same && !acceptSubstitute)) return -1;

    FontFace face;
    face.family = offered;
    face.file = std::move(path);
    face.index = index;
    face.style = style;
    // Fontconfig can answer a bold request with a lighter face when the family has no bold. A
    // regular match (weight 80) lies under demi-bold (180) and is emboldened by Font, a bold one
    // (200) is left alone.
    face.syntheticBold = style == FontStyle::Bold && weight < FC_WEIGHT_DEMIBOLD;
    // Index 2 of f.ttc gives "f.ttc#2", or "f.ttc#2+bold" when emboldened. The suffix keeps those
    // apart, since the style is set on the open font and a shared id would make regular text bold
    // as well.
    const std::string key = face.file + "#" + std::to_string(index) + (face.syntheticBold ? "+bold" : "");
    if (auto it = _faceByKey.find(key); it != _faceByKey.end()) return it->second;
    // The id is the position in _faces, and _probes, _unopenable and _large grow in step so one id
    // indexes all four. Nothing is removed from them, which keeps ids already stored in roles
    // valid.
    const FaceId id = static_cast<FaceId>(_faces.size());
    _faces.push_back(std::move(face));
    _probes.push_back(nullptr);
    _unopenable.push_back(false);
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(_faces.back().file, ec);
    _large.push_back(!ec && bytes >= kLargeFontFileBytes);
    _faceByKey.emplace(key, id);
    return id;
}

std::vector<FaceId> FontLibrary::DefaultChain(FontStyle style) {
    std::string offered;
    FaceId face = Resolve(kDefaultFamily, style, true, offered);
    if (face < 0) return {};
    return {face};
}

// --- lookups ------------------------------------------------------------------------

const FontRole& FontLibrary::Role(std::string_view name) {
    if (name.empty()) return _defaultRole;
    if (auto it = _roles.find(name); it != _roles.end()) return it->second;
    if (_unknownRolesLogged.insert(std::string(name)).second)
        Log::Warning("[FontLibrary] unknown font role " + Quoted(name) + "; using " +
                     Quoted(_defaultRole.name));
    return _defaultRole;
}

// The twin is stored under the name of the role that was found, so all unknown names share the
// default role's twin. Map entries do not move, so the returned reference stays valid when more
// twins are made.
const FontRole& FontLibrary::BoldRole(std::string_view name) {
    const FontRole& regular = Role(name);
    if (regular.style == FontStyle::Bold) return regular;
    if (auto it = _boldRoles.find(regular.name); it != _boldRoles.end()) return it->second;
    FontRole bold{regular.name, {}, FontStyle::Bold, regular.pixelSize};
    if (auto families = _families.find(regular.name); families != _families.end()) {
        for (const std::string& family : families->second) {
            std::string offered;
            const FaceId face = Resolve(family, FontStyle::Bold, false, offered);
            if (face >= 0 && std::find(bold.faces.begin(), bold.faces.end(), face) == bold.faces.end())
                bold.faces.push_back(face);
        }
    }
    for (FaceId face : DefaultChain(FontStyle::Bold))
        if (std::find(bold.faces.begin(), bold.faces.end(), face) == bold.faces.end())
            bold.faces.push_back(face);
    return _boldRoles.emplace(regular.name, std::move(bold)).first->second;
}

bool FontLibrary::HasRole(std::string_view name) const {
    return _roles.find(name) != _roles.end();
}

std::string_view FontLibrary::RoleOfField(std::string_view field) const {
    auto it = _fieldRoles.find(field);
    return it == _fieldRoles.end() ? std::string_view() : std::string_view(it->second);
}

// Returns the cached handle or opens one, and stamps it with the use counter that CloseOldest
// compares. The library owns the pointer and a later call may close it to make room, so ask again
// instead of storing it.
TTF_Font* FontLibrary::Font(FaceId face, int pixelSize) {
    if (face < 0 || static_cast<size_t>(face) >= _faces.size() || _unopenable[static_cast<size_t>(face)])
        return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = OpenKey(face, pixelSize);
    if (auto it = _open.find(key); it != _open.end()) {
        it->second.lastUse = ++_useCounter;
        return it->second.font;
    }
    const FontFace& f = _faces[static_cast<size_t>(face)];
    // At 72 dpi a point is a pixel, so the size is the em size in pixels.
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        // Marks the face at all sizes and for Probe as well, so the file is not tried again and
        // the error is logged once.
        _unopenable[static_cast<size_t>(face)] = true;
        Log::Error("[FontLibrary] cannot open " + f.file + " (face " + std::to_string(f.index) +
                   "): " + TTF_GetError() + "; its glyphs come from the next face of the chain");
        return nullptr;
    }
    if (f.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    // Labels come in a handful of sizes, but scaled ones can ask for many: keep the recent ones.
    const bool large = _large[static_cast<size_t>(face)];
    // Room is made only after the new font has opened, so a failed open costs no cached one, and
    // before it is inserted, so it cannot pick itself. With 6 large fonts open one goes first,
    // which also lowers the count tested on the next line.
    if (large && _largeOpen >= kMaxOpenLargeFonts) CloseOldest(true);
    if (_open.size() >= kMaxOpenFonts) CloseOldest(false);
    _open.emplace(key, OpenFont{font, ++_useCounter, large});
    if (large) ++_largeOpen;
    return font;
}

// A linear scan is enough for at most 48 entries. Each use takes a new counter value, so two
// entries never tie for the oldest.
void FontLibrary::CloseOldest(bool onlyLarge) {
    auto oldest = _open.end();
    for (auto it = _open.begin(); it != _open.end(); ++it)
        if ((!onlyLarge || it->second.large) &&
            (oldest == _open.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == _open.end()) return;
    if (oldest->second.large) --_largeOpen;
    TTF_CloseFont(oldest->second.font);
    _open.erase(oldest);
}

// Opens the face once at the default size, on first need, and keeps it until the destructor. Which
// glyphs a file holds does not depend on the size, and keeping probes out of _open means a
// coverage question never evicts a font used for drawing.
TTF_Font* FontLibrary::Probe(FaceId face) {
    if (face < 0 || static_cast<size_t>(face) >= _faces.size()) return nullptr;
    TTF_Font*& probe = _probes[static_cast<size_t>(face)];
    if (!probe && !_unopenable[static_cast<size_t>(face)]) {
        const FontFace& f = _faces[static_cast<size_t>(face)];
        probe = TTF_OpenFontIndex(f.file.c_str(), kDefaultPixelSize, f.index);
        if (!probe) {
            _unopenable[static_cast<size_t>(face)] = true;
            Log::Error("[FontLibrary] cannot open " + f.file + " (face " + std::to_string(f.index) +
                       "): " + TTF_GetError() + "; its glyphs come from the next face of the chain");
        }
    }
    return probe;
}

bool FontLibrary::Provides(FaceId face, char32_t codepoint) {
    TTF_Font* probe = Probe(face);
    return probe && TTF_GlyphIsProvided32(probe, static_cast<Uint32>(codepoint)) != 0;
}

void FontLibrary::PrepareRun(TTF_Font* font, Script script) {
    if (!font) return;
    // An open font is shared by all texts of its face and size and keeps the script set last, so
    // this has to be called again before each run.
    TTF_SetFontScriptName(font, ScriptTag(script));
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
}

const char* FontLibrary::ScriptTag(Script script) {
    switch (script) {
        case Script::Latin:
            return "Latn";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Thai:
            return "Thai";
        case Script::Hangul:
            return "Hang";
        case Script::Han:
            return "Hani";
        case Script::Hiragana:
            return "Hira";
        case Script::Katakana:
            return "Kana";
        case Script::Common:
            break;
    }
    return "Zyyy";
}

}  // namespace nc
