// Draws the game's texts with the font roles of a FontLibrary: colour mark-up, line breaks,
// alignment, word wrap and per-run font fallback.
//
// A text's mark-up is the labels' grammar (<color=NAME>, <color=#RRGGBB[AA]>, </color>, nested;
// see TextLabel). Each line is cut into runs: a run is a stretch in one colour whose codepoints all
// come from one face, each codepoint taking the first face of the role's chain that has it, and
// combining marks (Thai vowels and tone marks, Vietnamese diacritics) staying with their base so
// the shaper places them. Runs share a baseline; lines are one line skip apart. Codepoints no face
// has are drawn with the chain's last face (a box) and logged once each.
//
// A TextLook sets a text apart from busy pictures behind it: a ring in one colour around every
// glyph (SDL_ttf's outline), a drop shadow of the ringed shape, and the role's bold faces. The
// effects pad the surface equally on every side, so a centred text stays where it was.
//
// TextCache keeps the drawn texts as textures of one SDL renderer: the game draws the same labels
// every frame, and a repeated label costs one hash and no allocation.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"
#include "platform/sdl/FontLibrary.h"

namespace nc {

struct TextLook {
    bool bold = false;
    int outlinePx = 0;
    Color outline{0, 0, 0, 0};
    int shadowDx = 0, shadowDy = 0;  // pixels, right and down
    Color shadow{0, 0, 0, 0};

    bool HasOutline() const { return outlinePx > 0 && outline.a > 0; }
    bool HasShadow() const { return (shadowDx != 0 || shadowDy != 0) && shadow.a > 0; }
    // Pixels the effects reach past the glyphs on each side.
    int Padding() const;
};

class TextRenderer {
public:
    using Alignment = TextLabel::Alignment;

    // A stretch drawn with one face in one colour.
    struct Run {
        std::string text;  // UTF-8, without mark-up
        FaceId face = -1;
        Color color;
        Script script = Script::Latin;
        int line = 0;
    };

    struct Metrics {
        int width = 0;   // pixels; the widest line
        int height = 0;  // pixels; all lines, including ink that reaches past the line box
        int lineCount = 0;
        int lineSkip = 0;      // pixels from one baseline to the next
        int baseline = 0;      // pixels from the top to the first line's baseline
        int padding = 0;       // pixels of outline and shadow on each side, within width and height
        bool cutWord = false;  // a word was wider than the wrap width and was cut inside
    };

    explicit TextRenderer(FontLibrary& fonts);

    // The text drawn in ARGB8888 with straight alpha, as wide as its widest line (lines aligned
    // within that width), or null when there is nothing to draw. The caller frees the surface.
    // pixelSize is the em size; 0 or less takes the role's own size. wrapWidthPx 0: no wrapping.
    SDL_Surface* RenderText(std::string_view utf8WithMarkup, std::string_view role, int pixelSize,
                            Color defaultColor, Alignment alignment, int wrapWidthPx,
                            const TextLook& look = {});
    // The size RenderText's surface would have.
    Metrics Measure(std::string_view utf8WithMarkup, std::string_view role, int pixelSize, int wrapWidthPx,
                    const TextLook& look = {});
    // Whether the text, wrapped at the box's width, stays inside the box: no word cut, and no
    // more lines than the box holds (one at least).
    bool Fits(std::string_view utf8WithMarkup, std::string_view role, int pixelSize, int boxWidthPx,
              int boxHeightPx, const TextLook& look = {});
    // The largest em size from pixelSize down to minPixelSize at which the text fits the box
    // (minPixelSize when none does). Remembered per text and box, so a shrinking label lays its
    // text out once, not every frame.
    int FitPixelSize(std::string_view utf8WithMarkup, std::string_view role, int pixelSize, int minPixelSize,
                     int boxWidthPx, int boxHeightPx, const TextLook& look = {});
    // The runs RenderText draws, line by line ("\n" and, with a wrap width, the wrapped lines).
    std::vector<Run> SplitRuns(std::string_view utf8WithMarkup, std::string_view role,
                               Color defaultColor = Color::White(), int pixelSize = 0, int wrapWidthPx = 0);
    // The codepoints no face of the role has, each once, in order of appearance.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8WithMarkup, std::string_view role);
    // The em size whose line skip is closest to lineHeightPx in the role's first face.
    int PixelSizeForLineHeight(std::string_view role, float lineHeightPx);

    FontLibrary& fonts() { return _fonts; }

private:
    struct Glyph;
    struct Piece;
    struct Layout;

    Layout BuildLayout(std::string_view markup, std::string_view role, int pixelSize, Color defaultColor,
                       Alignment alignment, int wrapWidthPx, bool bold);
    void Decode(std::string_view markup, const FontRole& role, Color defaultColor, std::vector<Glyph>& glyphs,
                std::vector<Color>& colours);
    void CutPieces(const std::vector<Glyph>& glyphs, size_t begin, size_t end, std::vector<Piece>& out) const;
    std::vector<std::pair<size_t, size_t>> CutLines(const std::vector<Glyph>& glyphs, int pixelSize,
                                                    int wrapWidthPx);
    int MeasureRange(const std::vector<Glyph>& glyphs, size_t begin, size_t end, int pixelSize);
    void Wrap(const std::vector<Glyph>& glyphs, size_t begin, size_t end, int pixelSize, int wrapWidthPx,
              std::vector<std::pair<size_t, size_t>>& lines);

    FontLibrary& _fonts;
    std::set<char32_t> _missingLogged;
    std::unordered_map<uint64_t, int> _fitted;  // text and box -> em size that fits
    bool _cutWord = false;                      // set by Wrap
};

// How the desktop draws a label at ppu pixels per world unit: its role (the bold twin when the
// label asks for bold), em size (shrunk to fit when the label shrinks), wrap width and box, and
// its look. The renderer and the check that labels fit their boxes share it.
struct LabelPlan {
    std::string_view role;
    int pixelSize = 0;  // 0: too small to draw
    int wrapWidthPx = 0;
    bool hasBox = false;
    int boxWidthPx = 0, boxHeightPx = 0;
    TextLook look;
};
LabelPlan PlanLabel(TextRenderer& text, const TextLabel& label, float ppu);

// A number never handed out before: it tells textures apart where an address can be reused.
uint64_t NextTextureSerial();

// Drawn texts as textures of one SDL renderer, least recently used evicted past the capacity.
class TextCache {
public:
    using Alignment = TextLabel::Alignment;
    static constexpr size_t kDefaultCapacity = 512;

    struct Text {
        SDL_Texture* texture = nullptr;  // null when there is nothing to draw
        int width = 0, height = 0;       // pixels
        // Unique to this drawing of this text: a texture made later at the same address (after an
        // eviction) has another.
        uint64_t serial = 0;
    };

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity = kDefaultCapacity);
    // Destroys the textures: destroy the cache before its SDL renderer.
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text as a texture owned by the cache, drawn on first use. It stays valid until
    // `capacity` other texts have been asked for since its last use and ReleaseRetired() ran
    // after that (so every text asked for in a frame can still be drawn at its end), or Clear(). The colour's
    // alpha is not drawn in but set as the texture's alpha modulation, so a fading label keeps
    // one texture; the texture blends with straight alpha (SDL_BLENDMODE_BLEND).
    Text Get(std::string_view utf8WithMarkup, std::string_view role, int pixelSize, Color color,
             Alignment alignment, int wrapWidthPx, const TextLook& look = {});
    // Drops every texture (after the renderer lost its textures, or the language changed).
    void Clear();
    // Destroys the textures of evicted texts (call once the frame that asked for them is drawn).
    void ReleaseRetired();

    size_t size() const { return _map.size(); }
    size_t capacity() const { return _capacity; }
    uint64_t hits() const { return _hits; }
    uint64_t misses() const { return _misses; }
    TextRenderer& renderer() { return _text; }

private:
    struct Slot {
        uint64_t hash = 0;
        std::string markup, role;
        int pixelSize = 0, wrapWidthPx = 0;
        uint32_t rgb = 0;
        Alignment alignment = Alignment::Left;
        TextLook look;
        Text text;
        int prev = -1, next = -1;  // recency list, most recent first
    };

    void Unlink(int slot);
    void PushFront(int slot);
    void Fill(Slot& slot, std::string_view markup, std::string_view role, int pixelSize, Color color,
              Alignment alignment, int wrapWidthPx, const TextLook& look, uint64_t hash, uint32_t rgb);

    SDL_Renderer* _renderer;
    TextRenderer _text;
    size_t _capacity;
    std::vector<Slot> _slots;
    std::unordered_map<uint64_t, int> _map;  // hash -> slot
    std::vector<SDL_Texture*> _retired;      // evicted, destroyed by ReleaseRetired()
    int _head = -1, _tail = -1;
    uint64_t _hits = 0, _misses = 0;
};

}  // namespace nc
