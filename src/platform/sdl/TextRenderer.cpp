/*
 * Turns marked-up UTF-8 text into SDL surfaces and keeps the resulting textures in a
 * least-recently-used cache. Decode gives each character a font face and a colour, CutLines and
 * Wrap split the characters into lines, and CutPieces splits lines into runs that can be shaped in
 * one call. BuildLayout places those runs in pixels, and both drawing and measuring start from it,
 * so they agree on sizes. PlanLabel derives pixel size, box and look from a label. TextCache sits
 * on top, asking the renderer only for texts it does not hold and retiring replaced textures until
 * ReleaseRetired or Clear.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Log.h"

namespace nc {

// --- characters -----------------------------------------------------------------------

namespace {

// Both ends are inclusive, so a single codepoint is written as a range with equal ends.
struct Range {
    char32_t first, last;
};

// A plain scan from the first range to the last; unlike the break lists below, the range tables
// carry no checked order.
template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t cp) {
    for (const Range& r : ranges)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

// Codepoints that belong to the character before them: combining marks, Thai vowels and tone
// marks above and below, Hangul vowel and final jamo, joiners and variation selectors. They stay
// in their base's run (and line) so the shaper can place them on it.
constexpr Range kClusterExtenders[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E}, {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A},
    {0xD7B0, 0xD7FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

// Besides the basic letters this takes in accented and extended Latin, the two ordinal signs and
// the full-width letters at 0xFF21 and 0xFF41. Digits and punctuation are absent and so count as
// Common.
constexpr Range kLatin[] = {
    {'A', 'Z'},       {'a', 'z'},       {0x00AA, 0x00AA}, {0x00BA, 0x00BA},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF}, {0x1E00, 0x1EFF},
    {0x2C60, 0x2C7F}, {0xA720, 0xA7FF}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
};
constexpr Range kCyrillic[] = {{0x0400, 0x052F}, {0x1C80, 0x1C8F}, {0x2DE0, 0x2DFF}, {0xA640, 0xA69F}};
constexpr Range kThai[] = {{0x0E01, 0x0E3A}, {0x0E40, 0x0E5B}};
constexpr Range kHangul[] = {{0x1100, 0x11FF}, {0x3131, 0x318E}, {0xA960, 0xA97F},
                             {0xAC00, 0xD7A3}, {0xD7B0, 0xD7FF}, {0xFFA0, 0xFFDC}};
constexpr Range kHiragana[] = {{0x3041, 0x3096}, {0x309D, 0x309F}};
// The long-vowel mark 0x30FC is in neither kana table, so it counts as Common and follows the
// script of the letters around it.
constexpr Range kKatakana[] = {
    {0x30A1, 0x30FA}, {0x30FD, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF6F}, {0xFF71, 0xFF9D}};
constexpr Range kHan[] = {{0x2E80, 0x2FD5}, {0x3005, 0x3005}, {0x3007, 0x3007},
                          {0x3021, 0x3029}, {0x3038, 0x303B}, {0x3400, 0x4DBF},
                          {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x3FFFF}};
// Where a line may break between any two characters: ideographs, kana and their punctuation.
// Korean is left out on purpose: it puts spaces between words and breaks there.
constexpr Range kBreakAnywhere[] = {{0x2E80, 0x2FD5}, {0x3000, 0x30FF}, {0x31F0, 0x31FF}, {0x3400, 0x4DBF},
                                    {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF}};
// Characters a line must not start with (closing punctuation, small kana, the long-vowel mark) ...
constexpr char32_t kNoBreakBefore[] = {
    '!',    '%',    ')',    ',',    '.',    ':',    ';',    '?',    ']',    '}',    0x2019,
    0x201D, 0x2026, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015,
    0x3017, 0x3019, 0x301B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
    0x3087, 0x308E, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE,
    0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF61, 0xFF64,
};
// ... and must not end with (opening brackets and quotes).
constexpr char32_t kNoBreakAfter[] = {'(',    '[',    '{',    0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
                                      0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62};

// Equal neighbours fail as well as descending ones. A codepoint added in the wrong place therefore
// stops the build instead of making the binary search miss entries.
template <size_t N>
constexpr bool Ascending(const char32_t (&list)[N]) {
    for (size_t i = 1; i < N; ++i)
        if (list[i - 1] >= list[i]) return false;
    return true;
}
static_assert(Ascending(kNoBreakBefore) && Ascending(kNoBreakAfter), "searched by bisection");

template <size_t N>
bool InSorted(const char32_t (&list)[N], char32_t cp) {
    return std::binary_search(std::begin(list), std::end(list), cp);
}

// No extender lies below 0x0300, so the first test spares Latin text the table scan.
bool IsExtender(char32_t cp) {
    return cp >= 0x0300 && InRanges(kClusterExtenders, cp);
}
// The plain and the ideographic space. The no-break space 0x00A0 is left out, so lines do not
// break at it and it is not trimmed from their ends.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == 0x3000;
}

// The order of the tests matters: the Latin table also holds ranges above 0x0400, such as 0x1E00
// to 0x1EFF, but the shortcut after it only rules out codepoints below that value. Codepoints
// found in no table, such as Greek letters or combining accents, end as Common.
Script ScriptOf(char32_t cp) {
    if (cp < 'A') return Script::Common;
    if (InRanges(kLatin, cp)) return Script::Latin;
    if (cp < 0x0400) return Script::Common;
    if (InRanges(kCyrillic, cp)) return Script::Cyrillic;
    if (InRanges(kThai, cp)) return Script::Thai;
    if (InRanges(kHangul, cp)) return Script::Hangul;
    if (InRanges(kHiragana, cp)) return Script::Hiragana;
    if (InRanges(kKatakana, cp)) return Script::Katakana;
    if (InRanges(kHan, cp)) return Script::Han;
    return Script::Common;
}

// Whether a line may break between prev and cur.
bool BreakBetween(char32_t prev, char32_t cur) {
    // An extender stays with its base and a space stays with the word before it. In "ab cd" the
    // only break is thus between the space and the c.
    if (IsExtender(cur) || IsSpace(cur)) return false;
    // A space settles the matter before the punctuation lists are looked at, so after one even a
    // closing mark may start a line.
    if (IsSpace(prev)) return true;
    // One ideographic side is enough, so a line may also break between a Latin letter and an
    // ideograph. The two lists can still forbid it: 0x3002, the ideographic full stop, does not
    // leave the character before it.
    const bool ideographic = InRanges(kBreakAnywhere, prev) || InRanges(kBreakAnywhere, cur);
    return ideographic && !InSorted(kNoBreakBefore, cur) && !InSorted(kNoBreakAfter, prev);
}

// Invalid bytes become U+FFFD, one per byte, so a broken string still shows where it broke.
void DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The lead byte tells the sequence length. A continuation byte (0x80 to 0xBF) or a byte
        // from 0xF8 up gives 0 and is invalid in this place.
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        // The whole sequence must lie inside the string before its further bytes are read; a text
        // cut off in mid-character fails here.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (b & 0x3F);
        }
        // Smallest codepoint that needs each length, indexed by length. It rejects overlong forms:
        // C0 80 decodes to 0, which is below the 0x80 required of two bytes. Surrogates and values
        // above 0x10FFFF are rejected with them.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next valid character.
            // The bytes E2 82 41 give U+FFFD, U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

// The reverse of DecodeUtf8, for one codepoint. It does not check its input and relies on the
// decoder having let only valid values through. 0x20AC, for example, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Clamping comes first, so colours outside 0 to 1 cannot wrap around in the byte. Rounding is to
// nearest: 0.5 gives 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

std::string CodepointName(char32_t cp) {
    // Room for the prefix, up to eight hex digits and the terminating zero.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// Straight-alpha "over": the runs' surfaces may overlap by a glyph's overhang, and SDL's own blit
// would darken the edges it draws onto transparent pixels.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
    // Clips the source to the destination, in source coordinates. With dx = -3 the first three
    // source columns are skipped, so d[x] below starts at destination column 0.
    const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
    const int x1 = std::min(src->w, dst->w - dx), y1 = std::min(src->h, dst->h - dy);
    if (x0 >= x1 || y0 >= y1) return;
    // Only the source is locked here; the destination must already be locked by the caller, as
    // RenderText does.
    SDL_LockSurface(src);
    for (int y = y0; y < y1; ++y) {
        const auto* s =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + dy) * dst->pitch) + dx;
        for (int x = x0; x < x1; ++x) {
            const Uint32 sp = s[x];
            // Both surfaces must be ARGB8888, with alpha in the top byte. DrawRun converts other
            // formats before it calls this.
            const Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            Uint32& dp = d[x];
            const Uint32 da = dp >> 24;
            // An opaque source or an empty destination needs no mixing. Copying also keeps the
            // glyph's own colour at its soft edges, where mixing with transparent black would
            // darken it.
            if (sa == 255 || da == 0) {
                dp = sp;
                continue;
            }
            // Worked case: source and destination alpha both 128 give keep = 128 * 127 = 16256 and
            // oa = 32640 + 16256 = 48896, so the result's alpha is 192. A source channel of 255
            // over 0 becomes 170. Since sa is above 0 here, oa is never 0, and the products fit in
            // 32 bits.
            const Uint32 keep = da * (255 - sa);  // destination weight, scaled by 255
            const Uint32 oa = sa * 255 + keep;    // out alpha, scaled by 255
            auto channel = [&](int shift) {
                const Uint32 sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa * 255 + dc * keep + oa / 2) / oa) << shift;
            };
            // The lambda reads dp by reference, so the new pixel is put together completely before
            // it is stored.
            dp = ((oa + 127) / 255) << 24 | channel(16) | channel(8) | channel(0);
        }
    }
    SDL_UnlockSurface(src);
}

}  // namespace

// --- layout ---------------------------------------------------------------------------

struct TextRenderer::Glyph {
    // One decoded character. The face is the one it will be drawn with, even when that face lacks
    // it (missing is then set), and -1 means there is none. The colour is an index into the list
    // Decode fills, not a colour value.
    char32_t cp = 0;
    FaceId face = -1;
    uint16_t colour = 0;
    bool missing = false;
    bool lineBreak = false;
};

struct TextRenderer::Piece {
    // Half-open range of glyph indices that share one face and one colour.
    size_t begin = 0, end = 0;
    FaceId face = -1;
    uint16_t colour = 0;
    // Stays Latin when the piece holds only Common characters, such as "123".
    Script script = Script::Latin;
};

struct TextRenderer::Layout {
    struct Placed {
        std::string utf8;
        TTF_Font* font = nullptr;
        Script script = Script::Latin;
        Color colour;
        // Top left and size of the run's surface, without outline or shadow padding; RenderText
        // adds that.
        int x = 0, y = 0, w = 0, h = 0;
        int line = 0;
    };
    std::vector<Placed> runs;
    Metrics metrics;
};

TextRenderer::TextRenderer(FontLibrary& fonts) : _fonts(fonts) {}

void TextRenderer::Decode(std::string_view markup, const FontRole& role, Color defaultColor,
                          std::vector<Glyph>& glyphs, std::vector<Color>& colours) {
    std::vector<char32_t> cps;
    for (const TextLabel::Run& run : TextLabel::ParseRichText(markup, defaultColor)) {
        // The index has 16 bits, so from the 65537th run on, text takes the colour stored at
        // 0xFFFF.
        const auto colour = static_cast<uint16_t>(std::min<size_t>(colours.size(), 0xFFFF));
        colours.push_back(run.color);
        cps.clear();
        DecodeUtf8(run.text, cps);
        for (char32_t cp : cps) {
            if (cp == '\t') cp = ' ';
            if (cp == '\n') {
                // A line break keeps face -1 and is skipped when faces are collected. It stays in
                // the list because CutLines looks for it.
                Glyph g;
                g.cp = cp;
                g.lineBreak = true;
                glyphs.push_back(g);
                continue;
            }
            if (cp < 0x20 || cp == 0x7F || cp == 0xFEFF) continue;  // controls and byte-order marks
            Glyph g;
            g.cp = cp;
            g.colour = colour;
            // An extender at the start of the text or of a line has no base and is treated like an
            // ordinary character. The pointer refers into glyphs and is used only before the
            // push_back below, which may move the elements.
            const Glyph* base = glyphs.empty() || glyphs.back().lineBreak ? nullptr : &glyphs.back();
            // A mark prefers its base's face over the role's first choice, since a different face
            // would put it in another piece, where the shaper could not attach it. It takes the
            // base's colour too, even when the markup changes colour between them. If the base's
            // face lacks the mark, the normal search decides.
            if (base && IsExtender(cp) && (base->missing || _fonts.Provides(base->face, cp))) {
                g.face = base->face;
                g.colour = base->colour;
                g.missing = base->missing && !_fonts.Provides(base->face, cp);
            } else {
                // Faces are tried in role order and the first that has the character wins, so
                // their order sets the preference.
                for (FaceId face : role.faces) {
                    if (_fonts.Provides(face, cp)) {
                        g.face = face;
                        break;
                    }
                }
                // No face has the character: it goes to the role's last face, which draws its
                // placeholder box, and BuildLayout reports it.
                if (g.face < 0) {
                    g.missing = true;
                    g.face = role.faces.empty() ? -1 : role.faces.back();
                }
            }
            glyphs.push_back(g);
        }
    }
}

void TextRenderer::CutPieces(const std::vector<Glyph>& glyphs, size_t begin, size_t end,
                             std::vector<Piece>& out) const {
    // The glyph at i matches itself, so each round takes at least one glyph and the loop moves on.
    for (size_t i = begin; i < end;) {
        Piece p;
        p.begin = i;
        p.face = glyphs[i].face;
        p.colour = glyphs[i].colour;
        size_t j = i;
        bool scriptFound = false;
        while (j < end && glyphs[j].face == p.face && glyphs[j].colour == p.colour) {
            // The first character with a script of its own decides for the whole piece: "12 ab" is
            // Latin because digits and spaces are Common. A later change of script within the same
            // face does not cut the piece.
            if (!scriptFound) {
                Script s = ScriptOf(glyphs[j].cp);
                if (s != Script::Common) {
                    p.script = s;
                    scriptFound = true;
                }
            }
            ++j;
        }
        p.end = j;
        out.push_back(p);
        i = j;
    }
}

// Sums the widths of the pieces, shaped just as BuildLayout shapes them. A piece whose font cannot
// be had or measured counts as 0, and an empty range gives 0.
int TextRenderer::MeasureRange(const std::vector<Glyph>& glyphs, size_t begin, size_t end, int pixelSize) {
    std::vector<Piece> pieces;
    CutPieces(glyphs, begin, end, pieces);
    int width = 0;
    std::string utf8;
    for (const Piece& p : pieces) {
        TTF_Font* font = _fonts.Font(p.face, pixelSize);
        if (!font) continue;
        utf8.clear();
        for (size_t i = p.begin; i < p.end; ++i) AppendUtf8(utf8, glyphs[i].cp);
        // The font has to be told the script before measuring, because shaping can change the
        // width.
        FontLibrary::PrepareRun(font, p.script);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0) width += w;
    }
    return width;
}

void TextRenderer::Wrap(const std::vector<Glyph>& glyphs, size_t begin, size_t end, int pixelSize,
                        int wrapWidthPx, std::vector<std::pair<size_t, size_t>>& lines) {
    // A range that fits is kept whole, with its trailing spaces. An empty range ends here as well
    // and still adds a line, which keeps blank lines in the text.
    if (end - begin <= 1 || MeasureRange(glyphs, begin, end, pixelSize) <= wrapWidthPx) {
        lines.emplace_back(begin, end);
        return;
    }
    // Begin and end are added as breaks too, so each neighbouring pair in the list encloses one
    // word with the spaces after it.
    std::vector<size_t> breaks{begin};
    for (size_t i = begin + 1; i < end; ++i)
        if (BreakBetween(glyphs[i - 1].cp, glyphs[i].cp)) breaks.push_back(i);
    breaks.push_back(end);

    // A line ends before its trailing spaces, which neither show nor count against the width.
    auto emit = [&](size_t s, size_t e) {
        while (e > s && IsSpace(glyphs[e - 1].cp)) --e;
        lines.emplace_back(s, e);
    };
    size_t lineStart = begin;
    int lineWidth = 0;
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
        const size_t s = breaks[k], t = breaks[k + 1];
        size_t v = t;
        while (v > s && IsSpace(glyphs[v - 1].cp)) --v;
        // The spaces are measured apart from the word: they must not push it to the next line, but
        // they count once another word follows on the same line.
        const int inkWidth = MeasureRange(glyphs, s, v, pixelSize);
        const int spaceWidth = t > v ? MeasureRange(glyphs, v, t, pixelSize) : 0;
        // With a width of 100, a word of 60, a space of 5 and a word of 40, the line stands at 65
        // and 65 + 40 exceeds 100. The first word is emitted without its space and the second
        // starts a new line. A first word is never moved this way, as that would leave an empty
        // line.
        if (lineWidth > 0 && lineWidth + inkWidth > wrapWidthPx) {
            emit(lineStart, s);
            lineStart = s;
            lineWidth = 0;
        }
        if (lineWidth == 0 && inkWidth > wrapWidthPx) {
            // A word wider than the line (or a script without spaces): cut it between clusters.
            size_t pieceStart = s;
            int w = 0;
            for (size_t c = s; c < v;) {
                // A cluster is a character with the extenders after it, so a cut cannot part a
                // letter from its marks.
                size_t ce = c + 1;
                while (ce < v && IsExtender(glyphs[ce].cp)) ++ce;
                const int cw = MeasureRange(glyphs, c, ce, pixelSize);
                // The test for w > 0 gives each line at least one cluster, even one wider than the
                // line. Five clusters of 40 in a width of 100 are cut after the second and the
                // fourth.
                if (w > 0 && w + cw > wrapWidthPx) {
                    // Set only when a cut is really made. BuildLayout passes it on in the metrics,
                    // and Fits then refuses the size.
                    _cutWord = true;
                    emit(pieceStart, c);
                    pieceStart = c;
                    w = 0;
                }
                w += cw;
                c = ce;
            }
            // The rest of the cut word is not emitted yet; it becomes the open line, so the next
            // word can still join it.
            lineStart = pieceStart;
            lineWidth = w + spaceWidth;
            continue;
        }
        lineWidth += inkWidth + spaceWidth;
    }
    // The loop emits a line only when a later word or cluster overflows it, so the last one is
    // always still open here.
    emit(lineStart, end);
}

std::vector<std::pair<size_t, size_t>> TextRenderer::CutLines(const std::vector<Glyph>& glyphs, int pixelSize,
                                                              int wrapWidthPx) {
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // The index runs one past the last glyph, so the end of the text closes a line just as a break
    // does. "a\n\nb" gives [0,1), [2,2) and [3,4), and an empty text gives one empty line.
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        if (i < glyphs.size() && !glyphs[i].lineBreak) continue;
        // Without a positive width only the breaks in the text itself end a line.
        if (wrapWidthPx > 0)
            Wrap(glyphs, start, i, pixelSize, wrapWidthPx, lines);
        else
            lines.emplace_back(start, i);
        start = i + 1;
    }
    return lines;
}

TextRenderer::Layout TextRenderer::BuildLayout(std::string_view markup, std::string_view roleName,
                                               int pixelSize, Color defaultColor, Alignment alignment,
                                               int wrapWidthPx, bool bold) {
    Layout layout;
    // Only the choice of role depends on bold; from here on a bold text is laid out like any
    // other.
    const FontRole& role = bold ? _fonts.BoldRole(roleName) : _fonts.Role(roleName);
    const int size = pixelSize > 0 ? pixelSize : role.pixelSize;

    std::vector<Glyph> glyphs;
    std::vector<Color> colours;
    Decode(markup, role, defaultColor, glyphs, colours);
    for (const Glyph& g : glyphs) {
        // The set remembers codepoints alone, so one that is missing is logged once in this
        // renderer's life, whichever roles lack it afterwards.
        if (g.missing && _missingLogged.insert(g.cp).second)
            Log::Warning("[TextRenderer] no font of role \"" + role.name + "\" has " + CodepointName(g.cp) +
                         "; it is drawn as a box");
    }

    // Wrap can only set this flag, so it is cleared before each layout and copied out straight
    // after.
    _cutWord = false;
    const std::vector<std::pair<size_t, size_t>> lines = CutLines(glyphs, size, wrapWidthPx);
    layout.metrics.cutWord = _cutWord;

    // Line metrics come from every face the text uses, so lines sit evenly whatever they hold.
    std::vector<FaceId> used;
    for (const Glyph& g : glyphs)
        if (!g.lineBreak && g.face >= 0 && std::find(used.begin(), used.end(), g.face) == used.end())
            used.push_back(g.face);
    // An empty text, or one of line breaks only, still gets the height of its lines from the
    // role's first face.
    if (used.empty() && !role.faces.empty()) used.push_back(role.faces.front());
    int ascent = 0, descent = 0, skip = 0;
    for (FaceId face : used) {
        if (TTF_Font* font = _fonts.Font(face, size)) {
            ascent = std::max(ascent, TTF_FontAscent(font));
            // SDL_ttf gives the descent as a negative number, hence the sign change.
            descent = std::max(descent, -TTF_FontDescent(font));
            skip = std::max(skip, TTF_FontLineSkip(font));
        }
    }
    // A font may state a line skip smaller than its own height; this keeps the line boxes from
    // overlapping.
    skip = std::max(skip, ascent + descent);
    if (skip <= 0) return layout;  // no font at all: nothing can be drawn

    std::vector<Piece> pieces;
    std::vector<int> lineWidths(lines.size(), 0);
    // The extent starts as the stacked line boxes and grows only where a run reaches beyond them.
    // A top below 0 means ink above the first line.
    int top = 0, bottom = static_cast<int>(lines.size()) * skip;
    for (size_t li = 0; li < lines.size(); ++li) {
        // With a skip of 30 and an ascent of 22, the baselines lie at 22, 52, 82. Runs in smaller
        // faces are hung from the same baseline, not from the line's top.
        const int baseline = static_cast<int>(li) * skip + ascent;
        pieces.clear();
        CutPieces(glyphs, lines[li].first, lines[li].second, pieces);
        int x = 0;
        for (const Piece& p : pieces) {
            TTF_Font* font = _fonts.Font(p.face, size);
            if (!font) continue;
            Layout::Placed run;
            for (size_t i = p.begin; i < p.end; ++i) AppendUtf8(run.utf8, glyphs[i].cp);
            FontLibrary::PrepareRun(font, p.script);
            // A run without width is dropped, so later code can count on each placed run having a
            // font and a positive width.
            if (TTF_SizeUTF8(font, run.utf8.c_str(), &run.w, &run.h) != 0 || run.w <= 0) continue;
            // SDL_ttf grows a run's surface for ink past the face's line box and moves the baseline
            // down by what grew on top. Only the total growth is reported, so the part below is
            // estimated from the glyphs' own depths (stacked Thai marks grow on top).
            const int fontHeight = TTF_FontHeight(font);
            int grownOnTop = 0;
            if (run.h > fontHeight) {
                int deepest = 0;
                for (size_t i = p.begin; i < p.end; ++i) {
                    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                    if (TTF_GlyphMetrics32(font, glyphs[i].cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
                        deepest = std::max(deepest, -miny);
                }
                // With font height 30, ascent 22, run height 36 and a deepest glyph of 10, the
                // face leaves 8 below the baseline, so 2 of the 6 extra pixels grew below and 4 on
                // top. The clamp keeps the estimate within the growth that was reported.
                const int grownBelow = std::max(0, deepest - (fontHeight - TTF_FontAscent(font)));
                grownOnTop = std::clamp(run.h - fontHeight - grownBelow, 0, run.h - fontHeight);
            }
            run.font = font;
            run.script = p.script;
            run.colour = colours[p.colour];
            run.x = x;
            // The surface's own baseline lies the ascent plus the top growth below its upper edge,
            // so taking both away puts it on the line's baseline.
            run.y = baseline - TTF_FontAscent(font) - grownOnTop;
            run.line = static_cast<int>(li);
            top = std::min(top, run.y);
            bottom = std::max(bottom, run.y + run.h);
            x += run.w;
            layout.runs.push_back(std::move(run));
        }
        lineWidths[li] = x;
    }

    const int width = lines.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    for (Layout::Placed& run : layout.runs) {
        // For a widest line of 100 and a line of 60 the slack is 40: centred runs move by 20,
        // right-aligned ones by 40. Alignment is relative to the widest line, not to the wrap
        // width.
        const int slack = width - lineWidths[static_cast<size_t>(run.line)];
        if (alignment == Alignment::Center)
            run.x += slack / 2;
        else if (alignment == Alignment::Right)
            run.x += slack;
        // Moves the layout down so that its highest ink is at 0. The baseline below is moved by
        // the same amount: a top of -4 with an ascent of 22 gives 26.
        run.y -= top;
    }
    layout.metrics.width = width;
    layout.metrics.height = bottom - top;
    layout.metrics.lineCount = static_cast<int>(lines.size());
    layout.metrics.lineSkip = skip;
    layout.metrics.baseline = ascent - top;
    return layout;
}

// --- operations -----------------------------------------------------------------------

int TextLook::Padding() const {
    // The shadow is cast by the outlined shape, so the two distances add up. An outline of 2 with
    // a shadow at (1, -3) gives 5, used on all four sides so that the text stays in the middle.
    return (HasOutline() ? outlinePx : 0) +
           (HasShadow() ? std::max(std::abs(shadowDx), std::abs(shadowDy)) : 0);
}

namespace {

SDL_Color ToSdl(Color c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Draws one run into out with its top left at (x, y), ringed by outlinePx when that is above 0
// (the ringed surface is larger by the ring on every side, so it starts that much higher and to
// the left).
void DrawRun(TTF_Font* font, Script script, const std::string& utf8, Color colour, int outlinePx,
             SDL_Surface* out, int x, int y) {
    // Runs of different scripts can share a font, so its script is set again for each.
    FontLibrary::PrepareRun(font, script);
    // The outline is a setting of the font object, which measuring uses as well. It goes back to 0
    // right after rendering, or later widths would include the ring.
    if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
    SDL_Surface* piece = TTF_RenderUTF8_Blended(font, utf8.c_str(), ToSdl(colour));
    if (outlinePx > 0) TTF_SetFontOutline(font, 0);
    if (!piece) return;  // nothing visible to draw (a run of joiners)
    // BlendOver reads pixels as ARGB8888, so a surface in another format goes through a converted
    // copy, freed here with the original.
    if (piece->format->format == SDL_PIXELFORMAT_ARGB8888) {
        BlendOver(piece, out, x - outlinePx, y - outlinePx);
    } else if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ARGB8888, 0)) {
        BlendOver(converted, out, x - outlinePx, y - outlinePx);
        SDL_FreeSurface(converted);
    }
    SDL_FreeSurface(piece);
}

}  // namespace

SDL_Surface* TextRenderer::RenderText(std::string_view utf8WithMarkup, std::string_view role, int pixelSize,
                                      Color defaultColor, Alignment alignment, int wrapWidthPx,
                                      const TextLook& look) {
    Layout layout =
        BuildLayout(utf8WithMarkup, role, pixelSize, defaultColor, alignment, wrapWidthPx, look.bold);
    // A text without visible extent gives no surface, so callers must expect a null result. A
    // surface that is returned belongs to the caller, who frees it.
    if (layout.metrics.width <= 0 || layout.metrics.height <= 0) return nullptr;
    const int pad = look.Padding();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
        0, layout.metrics.width + 2 * pad, layout.metrics.height + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        Log::Error(std::string("[TextRenderer] cannot make a text surface: ") + SDL_GetError());
        return nullptr;
    }
    // The surface starts fully transparent, which lets BlendOver copy the first glyph pixels
    // unchanged.
    SDL_FillRect(out, nullptr, 0);
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    // Stays locked through all the passes, as DrawRun writes its pixels directly.
    SDL_LockSurface(out);
    // Back to front: the shadow of the ringed shape, the ring, the glyphs.
    const int ring = look.HasOutline() ? look.outlinePx : 0;
    // Each pass covers all runs before the next begins, so a run's shadow or ring cannot lie over
    // a neighbour's glyphs. Shadow and outline alpha are multiplied by the run's own, so a faded
    // run fades with its decoration.
    if (look.HasShadow())
        for (const Layout::Placed& run : layout.runs)
            DrawRun(run.font, run.script, run.utf8, look.shadow.WithAlpha(look.shadow.a * run.colour.a), ring,
                    out, run.x + pad + look.shadowDx, run.y + pad + look.shadowDy);
    if (ring > 0)
        for (const Layout::Placed& run : layout.runs)
            DrawRun(run.font, run.script, run.utf8, look.outline.WithAlpha(look.outline.a * run.colour.a),
                    ring, out, run.x + pad, run.y + pad);
    for (const Layout::Placed& run : layout.runs)
        DrawRun(run.font, run.script, run.utf8, run.colour, 0, out, run.x + pad, run.y + pad);
    SDL_UnlockSurface(out);
    return out;
}

TextRenderer::Metrics TextRenderer::Measure(std::string_view utf8WithMarkup, std::string_view role,
                                            int pixelSize, int wrapWidthPx, const TextLook& look) {
    // The colour and alignment passed here are arbitrary, as neither changes the size.
    Metrics m =
        BuildLayout(utf8WithMarkup, role, pixelSize, Color::White(), Alignment::Left, wrapWidthPx, look.bold)
            .metrics;
    // Padding is added only where RenderText would make a surface, so the sizes match. The
    // baseline stays relative to the unpadded text.
    if (m.width > 0 && m.height > 0) {
        m.padding = look.Padding();
        m.width += 2 * m.padding;
        m.height += 2 * m.padding;
    }
    return m;
}

bool TextRenderer::Fits(std::string_view utf8WithMarkup, std::string_view role, int pixelSize, int boxWidthPx,
                        int boxHeightPx, const TextLook& look) {
    if (boxWidthPx <= 0) return false;
    const Metrics m = Measure(utf8WithMarkup, role, pixelSize, boxWidthPx, look);
    if (m.lineCount == 0) return true;
    // The width is compared without padding, so outline and shadow may reach past the box. The
    // check is needed even after wrapping, since a single cluster can be wider than the box.
    if (m.cutWord || m.width - 2 * m.padding > boxWidthPx) return false;
    // A line counts as held when most of it is inside the box: a one-line label's box is often
    // a little shorter than the font's line skip.
    const int held = std::max(
        1, static_cast<int>(std::floor(
               static_cast<float>(boxHeightPx) / static_cast<float>(std::max(1, m.lineSkip)) + 0.25f)));
    // With a line skip of 40, a box 70 high holds floor(1.75 + 0.25) = 2 lines and one of 69 holds
    // 1. One line is accepted however low the box is.
    return m.lineCount <= held;
}

int TextRenderer::FitPixelSize(std::string_view utf8WithMarkup, std::string_view role, int pixelSize,
                               int minPixelSize, int boxWidthPx, int boxHeightPx, const TextLook& look) {
    // The key covers the text, role, sizes, box, boldness and padding. Colours of the outline and
    // shadow are left out because they do not affect the fit.
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    for (char c : utf8WithMarkup) mix(static_cast<unsigned char>(c));
    // Marks the border between text and role with a value no byte can have. The numbers below are
    // raised by 0x200 for the same reason.
    mix(0x100);
    for (char c : role) mix(static_cast<unsigned char>(c));
    for (int v : {pixelSize, minPixelSize, boxWidthPx, boxHeightPx, look.bold ? 1 : 0, look.Padding()})
        mix(static_cast<uint32_t>(v) + 0x200ull);
    if (auto it = _fitted.find(key); it != _fitted.end()) return it->second;
    // Keeps the lower limit between 1 and the wanted size, whatever the caller passes.
    minPixelSize = std::clamp(minPixelSize, 1, std::max(1, pixelSize));
    // Steps down a pixel at a time, so the first size that fits is the largest. If none does, the
    // minimum is returned untested. Each step lays the text out again, which is why the answer is
    // remembered.
    int size = pixelSize;
    while (size > minPixelSize && !Fits(utf8WithMarkup, role, size, boxWidthPx, boxHeightPx, look)) --size;
    if (_fitted.size() >= 4096) _fitted.clear();  // texts change with the game; keep it bounded
    _fitted.emplace(key, size);
    return size;
}

LabelPlan PlanLabel(TextRenderer& text, const TextLabel& label, float ppu) {
    LabelPlan plan;
    plan.role = label.fontId.empty() ? std::string_view("latin") : std::string_view(label.fontId);
    const GameObject& o = label.gameObject();
    // The absolute value keeps the height positive for a label mirrored by a negative scale.
    const float lineHeightPx = label.fontSize * std::fabs(o.transform().lossyScale().y) * ppu;
    // Less than a pixel high, the label gets a plan with only its role filled in.
    if (lineHeightPx < 1.0f) return plan;
    int px = text.PixelSizeForLineHeight(plan.role, lineHeightPx);
    plan.look.bold = label.bold;
    // Outline and shadow are scaled by the size before any shrinking and keep that thickness if
    // the text is made smaller below.
    const float em = static_cast<float>(px);
    if (label.outlineWidth > 0 && label.outlineColor.a > 0) {
        // A wanted outline never rounds away: 0.01 at 30 pixels is 0.3, which becomes 1.
        plan.look.outlinePx = std::max(1, static_cast<int>(std::lround(label.outlineWidth * em)));
        plan.look.outline = label.outlineColor;
    }
    if (label.shadowColor.a > 0) {
        plan.look.shadowDx = static_cast<int>(std::lround(label.shadowOffset.x * em));
        plan.look.shadowDy = static_cast<int>(std::lround(label.shadowOffset.y * em));
        if (plan.look.shadowDx == 0 && plan.look.shadowDy == 0 &&
            (label.shadowOffset.x != 0 || label.shadowOffset.y != 0))
            plan.look.shadowDy = 1;  // a small text still casts its shadow
        plan.look.shadow = label.shadowColor;
    }
    // World text gets no box, so it is neither wrapped nor shrunk.
    if (const UIRect* rect = label.isWorldText ? nullptr : o.GetComponent<UIRect>()) {
        Vector2 lo, hi;
        rect->GetWorldRect(lo, hi);
        plan.hasBox = true;
        plan.boxWidthPx = static_cast<int>((hi.x - lo.x) * ppu);
        plan.boxHeightPx = static_cast<int>((hi.y - lo.y) * ppu);
        plan.wrapWidthPx = plan.boxWidthPx;
        if (label.autoShrink && !label.text.empty()) {
            // Rounded up so that the text does not fall below the permitted share: 0.55 of 30
            // pixels is 16.5, giving 17. The share itself is held between 0.1 and 1.
            const int smallest = static_cast<int>(std::ceil(em * std::clamp(label.minShrink, 0.1f, 1.0f)));
            px = text.FitPixelSize(label.text, plan.role, px, smallest, plan.boxWidthPx, plan.boxHeightPx,
                                   plan.look);
        }
    }
    plan.pixelSize = px;
    return plan;
}

std::vector<TextRenderer::Run> TextRenderer::SplitRuns(std::string_view utf8WithMarkup,
                                                       std::string_view roleName, Color defaultColor,
                                                       int pixelSize, int wrapWidthPx) {
    // Uses the same decoding and line cutting as BuildLayout, but always with the regular role,
    // and it places nothing. Spaces trimmed at wrapped line ends do not appear in the runs.
    const FontRole& role = _fonts.Role(roleName);
    std::vector<Glyph> glyphs;
    std::vector<Color> colours;
    Decode(utf8WithMarkup, role, defaultColor, glyphs, colours);
    const int size = pixelSize > 0 ? pixelSize : role.pixelSize;
    const std::vector<std::pair<size_t, size_t>> lines = CutLines(glyphs, size, wrapWidthPx);
    std::vector<Run> runs;
    std::vector<Piece> pieces;
    for (size_t line = 0; line < lines.size(); ++line) {
        pieces.clear();
        CutPieces(glyphs, lines[line].first, lines[line].second, pieces);
        for (const Piece& p : pieces) {
            Run run;
            for (size_t k = p.begin; k < p.end; ++k) AppendUtf8(run.text, glyphs[k].cp);
            run.face = p.face;
            run.color = colours[p.colour];
            run.script = p.script;
            run.line = static_cast<int>(line);
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

std::vector<char32_t> TextRenderer::MissingGlyphs(std::string_view utf8WithMarkup,
                                                  std::string_view roleName) {
    const FontRole& role = _fonts.Role(roleName);
    std::vector<Glyph> glyphs;
    std::vector<Color> colours;
    Decode(utf8WithMarkup, role, Color::White(), glyphs, colours);
    std::vector<char32_t> missing;
    // Lists each missing codepoint once, in order of first appearance, and logs nothing.
    for (const Glyph& g : glyphs)
        if (g.missing && std::find(missing.begin(), missing.end(), g.cp) == missing.end())
            missing.push_back(g.cp);
    return missing;
}

int TextRenderer::PixelSizeForLineHeight(std::string_view roleName, float lineHeightPx) {
    const FontRole& role = _fonts.Role(roleName);
    // Written as a negation so that a NaN height also falls back to the role's own size.
    if (role.faces.empty() || !(lineHeightPx > 0)) return role.pixelSize;
    TTF_Font* font = _fonts.Font(role.faces.front(), role.pixelSize);
    const int skip = font ? TTF_FontLineSkip(font) : 0;
    if (skip <= 0) return role.pixelSize;
    const float size = lineHeightPx * static_cast<float>(role.pixelSize) / static_cast<float>(skip);
    return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

// --- cache ----------------------------------------------------------------------------

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t h, std::string_view bytes) {
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return (h ^ 0xFF) * kFnvPrime;  // ends the field, so ("ab","c") and ("a","bc") differ
}

uint64_t Mix(uint64_t h, uint32_t v) {
    // Goes through the value from its low byte up, so the hash does not depend on the machine's
    // byte order. The length is fixed, so no end mark is needed.
    for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * kFnvPrime;
    return h;
}

uint32_t RgbaBytes(Color c) {
    // Red ends in the top byte and alpha in the lowest: (1, 0.5, 0, 1) gives FF8000FF.
    return static_cast<uint32_t>(ToByte(c.r)) << 24 | static_cast<uint32_t>(ToByte(c.g)) << 16 |
           static_cast<uint32_t>(ToByte(c.b)) << 8 | ToByte(c.a);
}

bool SameLook(const TextLook& a, const TextLook& b) {
    // Colours are compared as the bytes that go into the hash. Float comparison could call two
    // looks different that hash and draw alike, and refill the slot each time.
    return a.bold == b.bold && a.outlinePx == b.outlinePx && RgbaBytes(a.outline) == RgbaBytes(b.outline) &&
           a.shadowDx == b.shadowDx && a.shadowDy == b.shadowDy && RgbaBytes(a.shadow) == RgbaBytes(b.shadow);
}

}  // namespace

uint64_t NextTextureSerial() {
    // Counts from 1 and does not repeat, so it tells textures apart even when a new one gets the
    // address of a destroyed one.
    static uint64_t last = 0;
    return ++last;
}

// Capacity is at least 1, since Get needs a tail slot to evict when the cache is full.
TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, size_t capacity)
    : _renderer(renderer), _text(fonts), _capacity(std::max<size_t>(capacity, 1)) {
    _slots.reserve(_capacity);
    _map.reserve(_capacity);
}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    // These textures are destroyed at once and not retired, so a Text obtained earlier must not be
    // drawn after this call.
    for (Slot& slot : _slots)
        if (slot.text.texture) SDL_DestroyTexture(slot.text.texture);
    _slots.clear();
    _map.clear();
    _head = _tail = -1;
    ReleaseRetired();
}

void TextCache::ReleaseRetired() {
    // Call this when no Text from an earlier Get is still to be drawn: evicted textures wait here
    // because such a copy may still point at them.
    for (SDL_Texture* t : _retired) SDL_DestroyTexture(t);
    _retired.clear();
}

// The slots form a doubly linked list by index, most recently used at the head, with -1 for no
// neighbour. The slot's own links are cleared last, because the head and tail updates still read
// them.
void TextCache::Unlink(int i) {
    Slot& s = _slots[static_cast<size_t>(i)];
    if (s.prev >= 0) _slots[static_cast<size_t>(s.prev)].next = s.next;
    if (s.next >= 0) _slots[static_cast<size_t>(s.next)].prev = s.prev;
    if (_head == i) _head = s.next;
    if (_tail == i) _tail = s.prev;
    s.prev = s.next = -1;
}

// The slot must not be in the list already. In an empty list it becomes the tail as well.
void TextCache::PushFront(int i) {
    Slot& s = _slots[static_cast<size_t>(i)];
    s.prev = -1;
    s.next = _head;
    if (_head >= 0) _slots[static_cast<size_t>(_head)].prev = i;
    _head = i;
    if (_tail < 0) _tail = i;
}

void TextCache::Fill(Slot& slot, std::string_view markup, std::string_view role, int pixelSize, Color color,
                     Alignment alignment, int wrapWidthPx, const TextLook& look, uint64_t hash,
                     uint32_t rgb) {
    // The old texture may have been handed out already, so it is retired and not destroyed.
    if (slot.text.texture) _retired.push_back(slot.text.texture);
    // Cleared before rendering, so a text that cannot be drawn leaves an empty entry. That entry
    // is cached like any other, and later requests for the text do not try again.
    slot.text = Text{};
    slot.hash = hash;
    slot.markup.assign(markup);
    slot.role.assign(role);
    slot.pixelSize = pixelSize;
    slot.wrapWidthPx = wrapWidthPx;
    slot.rgb = rgb;
    slot.alignment = alignment;
    slot.look = look;
    // Drawn with full alpha because Get applies the requested alpha to the texture. A fading text
    // can so reuse one texture at every step.
    SDL_Surface* surface =
        _text.RenderText(markup, role, pixelSize, color.WithAlpha(1), alignment, wrapWidthPx, look);
    if (!surface) return;
    slot.text.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (slot.text.texture) {
        SDL_SetTextureBlendMode(slot.text.texture, SDL_BLENDMODE_BLEND);
        slot.text.width = surface->w;
        slot.text.height = surface->h;
        slot.text.serial = NextTextureSerial();
    } else {
        Log::Error(std::string("[TextCache] cannot make a text texture: ") + SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

TextCache::Text TextCache::Get(std::string_view markup, std::string_view role, int pixelSize, Color color,
                               Alignment alignment, int wrapWidthPx, const TextLook& look) {
    // Alpha is left out of the key for this reason; only red, green and blue take part.
    const uint32_t rgb = static_cast<uint32_t>(ToByte(color.r)) << 16 |
                         static_cast<uint32_t>(ToByte(color.g)) << 8 | ToByte(color.b);
    uint64_t hash = Mix(Mix(kFnvOffset, markup), role);
    hash = Mix(Mix(Mix(Mix(hash, static_cast<uint32_t>(pixelSize)), static_cast<uint32_t>(wrapWidthPx)), rgb),
               static_cast<uint32_t>(alignment));
    const uint32_t outline = RgbaBytes(look.outline), shadow = RgbaBytes(look.shadow);
    hash = Mix(Mix(Mix(hash, static_cast<uint32_t>(look.bold) | static_cast<uint32_t>(look.outlinePx) << 1),
                   outline),
               shadow);
    hash = Mix(Mix(hash, static_cast<uint32_t>(look.shadowDx)), static_cast<uint32_t>(look.shadowDy));
    const Uint8 alpha = ToByte(color.a);

    int index = -1;
    if (auto it = _map.find(hash); it != _map.end()) {
        index = it->second;
        Slot& slot = _slots[static_cast<size_t>(index)];
        // The hash only finds a candidate; comparing all the fields makes sure it is the same
        // text.
        const bool same = slot.markup == markup && slot.role == role && slot.pixelSize == pixelSize &&
                          slot.wrapWidthPx == wrapWidthPx && slot.rgb == rgb && slot.alignment == alignment &&
                          SameLook(slot.look, look);
        if (same) {
            ++_hits;
        } else {
            ++_misses;  // two texts with one hash: the newer takes the slot
            Fill(slot, markup, role, pixelSize, color, alignment, wrapWidthPx, look, hash, rgb);
        }
        // Moves the slot to the head, which keeps recently used texts from eviction. With a
        // capacity of 2, asking for A, B, A and C evicts B.
        if (_head != index) {
            Unlink(index);
            PushFront(index);
        }
    } else {
        ++_misses;
        if (_slots.size() < _capacity) {
            _slots.emplace_back();
            index = static_cast<int>(_slots.size() - 1);
        } else {
            index = _tail;
            Unlink(index);
            // The map entry is removed while the slot still holds its old hash, which Fill
            // overwrites.
            _map.erase(_slots[static_cast<size_t>(index)].hash);
        }
        Fill(_slots[static_cast<size_t>(index)], markup, role, pixelSize, color, alignment, wrapWidthPx, look,
             hash, rgb);
        _map.emplace(hash, index);
        PushFront(index);
    }
    const Text& text = _slots[static_cast<size_t>(index)].text;
    // The alpha is set on the shared texture, so it holds until the next Get of the same text.
    // Draw the result before asking for that text again with a different alpha.
    if (text.texture) SDL_SetTextureAlphaMod(text.texture, alpha);
    return text;
}

}  // namespace nc
