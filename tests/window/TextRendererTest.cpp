// The desktop text renderer against the installed Noto fonts. SDL_ttf needs no display, so these
// run without a window; the text cache draws into a software renderer.
#include "platform/sdl/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sdl/FontLibrary.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

using Alignment = TextRenderer::Alignment;

// Lets a unique_ptr free the surfaces that RenderText hands over. unique_ptr skips its deleter for
// a null pointer, so the null result of an empty text needs no special case.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Channels run from 0 to 255 and are held as int, so weighting a colour by its alpha, at most 255
// * 255 = 65025, cannot wrap.
struct Pixel {
    int r, g, b, a;
};

// Rows are found by pitch, which counts bytes and may include padding after the last pixel, so y *
// w would drift on a padded surface. The cast to Uint32 needs a format of four bytes per pixel,
// and x and y must lie inside the surface because nothing checks them here.
Pixel At(SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint8 r, g, b, a;
    SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Counts pixels with any alpha at all, so soft glyph edges are ink too. A surface of zero area
// gives 0 / 0, a NaN, and a NaN fails the greater-than check that uses this result.
double InkFraction(SDL_Surface* s) {
    long ink = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) ink += At(s, x, y).a > 0;
    return static_cast<double>(ink) / (static_cast<double>(s->w) * s->h);
}

// Alpha-weighted colour of the columns [x0, x1).
struct Tint {
    // These are sums over an area, not averages, so they can be compared with each other within
    // one Tint but not between areas of different size.
    double r = 0, g = 0, b = 0;
    int maxAlpha = 0;
};
// The surface must be readable and the column range must lie within it. An empty range gives all
// zeros.
Tint TintOf(SDL_Surface* s, int x0, int x1) {
    Tint t;
    for (int y = 0; y < s->h; ++y)
        for (int x = x0; x < x1; ++x) {
            Pixel p = At(s, x, y);
            // Weighting by alpha keeps the stored colour of transparent pixels out of the sum:
            // full red adds 255 * 255 = 65025 when opaque and 0 when its alpha is 0.
            t.r += p.r * p.a;
            t.g += p.g * p.a;
            t.b += p.b * p.a;
            // The peak is kept because edge pixels of a glyph are partly transparent, so an
            // average would depend on the letter's shape and not on the colour's alpha.
            t.maxAlpha = std::max(t.maxAlpha, p.a);
        }
    return t;
}

// The lowest and leftmost rows/columns with ink in the columns [x0, x1), or -1.
int LowestInkRow(SDL_Surface* s, int x0, int x1) {
    // Scans upwards from the bottom, so the first hit is the answer. The threshold of 128 ignores
    // faint edge pixels, which could otherwise move the found row below the row where the letter
    // visibly stands.
    for (int y = s->h - 1; y >= 0; --y)
        for (int x = x0; x < x1; ++x)
            if (At(s, x, y).a > 128) return y;
    return -1;
}
// Walks column by column over the rows [y0, y1), so one line of a multi-line picture can be
// examined alone. Any alpha above 0 counts here, unlike in LowestInkRow.
int LeftmostInkColumn(SDL_Surface* s, int y0, int y1) {
    for (int x = 0; x < s->w; ++x)
        for (int y = y0; y < y1; ++y)
            if (At(s, x, y).a > 0) return x;
    return -1;
}

// Runs the action with the log redirected into a list and returns what was logged. Each line is
// copied because the sink gets just a view of it. A failing ASSERT inside the action leaves that
// lambda alone, so control still comes back here.
std::vector<std::string> CaptureLog(const std::function<void()>& action) {
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    action();
    // The temporary sink refers to the local list, so it has to be replaced before this function
    // returns.
    Log::SetSink(previous);
    return lines;
}

// Both parts must occur in the same line, which ties a message to its file name. With the second
// part left out, find of an empty view succeeds at position 0 and the first part alone decides.
bool AnyContains(const std::vector<std::string>& lines, std::string_view a, std::string_view b = {}) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}

// The library and the renderer are static and shared by the tests of this suite, which spares
// reopening fonts for each one. Fonts opened by one test are therefore still there in the next, so
// a test must not assume a fresh open-font count.
class TextRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = new FontLibrary();
        text = new TextRenderer(*fonts);
    }
    static void TearDownTestSuite() {
        // Reverse order of construction: the renderer was built on the library and goes first.
        delete text;
        delete fonts;
    }
    static FontLibrary* fonts;
    static TextRenderer* text;

    // Draws markup in a role and locks the surface so that At can read its pixels. The result may
    // be null, so callers check it before use. A wrap of 0 means that lines break at newlines
    // alone.
    SurfacePtr Render(std::string_view markup, std::string_view role, int size = 28,
                      Color colour = Color::White(), Alignment align = Alignment::Left, int wrap = 0) {
        SurfacePtr s(text->RenderText(markup, role, size, colour, align, wrap));
        if (s) SDL_LockSurface(s.get());
        return s;
    }
};
FontLibrary* TextRendererTest::fonts = nullptr;
TextRenderer* TextRendererTest::text = nullptr;

// The localization's three font fields per language, as the localization manager picks them.
struct LanguageCase {
    // The three font entries are field names, not role names: RoleOfField has to translate them
    // before they can be used for drawing.
    const char* language;
    const char* sample;
    const char* font;
    const char* dynamicFont;
    const char* textMeshFont;
};
// Other tests pick rows by position, with [0] as the English and [2] as the Japanese sample, so
// new rows belong at the end. Several languages share a field, which means that one face chain has
// to cover the accents of all of them.
const LanguageCase kLanguages[] = {
    {"English", "Tap the chest to open it! 1,234 gold", "_font_English", "_font_English_Dynamic",
     "_fontSDF_English"},
    {"Korean", "상자를 눌러 열어 보세요! 1,234 골드", "_font_Korea", "_font_Korea_Dynamic", "_fontSDF_Korea"},
    {"Japanese", "宝箱をタップして開けよう！1,234ゴールド", "_font_Japan", "_font_Japan_Dynamic",
     "_fontSDF_Japan"},
    {"ChineseSimplified", "点击宝箱打开它！1,234金币", "_font_Chinese", "_font_Chinese_Dynamic",
     "_fontSDF_Chinese"},
    {"ChineseTraditional", "點擊寶箱打開它！1,234金幣", "_font_Chinese_Traditional", "_font_English_Dynamic",
     "_fontSDF_Chinese_Traditional"},
    {"German", "Tippe auf die Truhe, um sie zu öffnen! Größe: 1.234 Gold", "_font_German",
     "_font_Spain_Dynamic", "_fontSDF_English"},
    {"French", "Touchez le coffre pour l'ouvrir ! Œuvre : 1 234 pièces d'or", "_font_French",
     "_font_Spain_Dynamic", "_fontSDF_English"},
    {"Spanish", "¡Toca el cofre para abrirlo! Año: 1.234 monedas", "_font_Spain", "_font_Spain_Dynamic",
     "_fontSDF_English"},
    {"Italian", "Tocca il forziere per aprirlo! Più oro: 1.234", "_font_Italian", "_font_Spain_Dynamic",
     "_fontSDF_English"},
    {"Portuguese", "Toque no baú para abri-lo! Ação: 1.234 moedas", "_font_Portuguese", "_font_Spain_Dynamic",
     "_fontSDF_English"},
    {"Indonesian", "Ketuk peti untuk membukanya! 1.234 emas", "_font_Indonesian", "_font_English_Dynamic",
     "_fontSDF_English"},
    {"Russian", "Нажмите на сундук, чтобы открыть его! 1 234 золота", "_font_Russian",
     "_font_Russian_Dynamic", "_fontSDF_English"},
    {"Vietnamese", "Chạm vào rương để mở nó! Vàng: 1.234 đồng — ầ ữ ặ ộ", "_font_Vietnamese",
     "_font_Russian_Dynamic", "_fontSDF_English"},
    {"Thai", "แตะที่หีบเพื่อเปิด! ทอง 1,234 เหรียญ น้ำ", "_font_Thai", "_font_English_Dynamic", "_fontSDF_English"},
};

// Mixes Thai letters carrying stacked marks with Latin digits and punctuation, so drawing it takes
// more than one face.
const char* const kThaiSample = "แตะที่หีบเพื่อเปิด! ทอง 1,234 เหรียญ น้ำ";

// Follows each field the whole way: field to role, role to face chain, chain to pixels. Missing
// glyphs are asked for separately because a box drawn in place of a letter would also count as
// ink.
TEST_F(TextRendererTest, EveryLanguageDrawsWithEachOfItsFontsWithoutMissingGlyphs) {
    for (const LanguageCase& c : kLanguages) {
        for (const char* field : {c.font, c.dynamicFont, c.textMeshFont}) {
            SCOPED_TRACE(std::string(c.language) + " " + field);
            const std::string role(fonts->RoleOfField(field));
            // Stops here on an unmapped field, since drawing an unknown role falls back to the
            // default role and could pass for the wrong reason.
            ASSERT_TRUE(fonts->HasRole(role)) << "fonts.json gives the field no role";
            EXPECT_TRUE(text->MissingGlyphs(c.sample, role).empty());
            SurfacePtr s = Render(c.sample, role);
            ASSERT_TRUE(s);
            // At reads each pixel as one 32-bit value, so the pixel helpers in these tests rest on
            // this format.
            EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
            EXPECT_GT(s->w, 0);
            // One percent is a low floor that tells a drawn line from a blank surface, whose
            // fraction would be 0.
            EXPECT_GT(InkFraction(s.get()), 0.01);
        }
    }
}

TEST_F(TextRendererTest, ThaiTextTakesDigitsAndPunctuationFromTheLatinFace) {
    // at() throws on an empty chain, so a role without faces fails the test instead of reading
    // past the end.
    const FaceId thai = fonts->Role("thai").faces.at(0);
    const FaceId latin = fonts->Role("latin").faces.at(0);
    ASSERT_NE(thai, latin);
    EXPECT_EQ(fonts->Face(thai).family, "Noto Sans Thai");
    EXPECT_EQ(fonts->Face(latin).family, "Noto Sans");

    std::vector<TextRenderer::Run> runs = text->SplitRuns(kThaiSample, "thai");
    std::string joined;
    bool digitsSeen = false;
    for (const TextRenderer::Run& run : runs) {
        SCOPED_TRACE(run.text);
        joined += run.text;
        // Thai letters U+0E00 to U+0E7F encode in UTF-8 as E0 B8 xx or E0 B9 xx: U+0E01 is E0 B8
        // 81 and U+0E40 is E0 B9 80. Finding either two-byte prefix is therefore enough to spot
        // Thai in a run.
        const bool hasThai =
            run.text.find("\xe0\xb8") != std::string::npos || run.text.find("\xe0\xb9") != std::string::npos;
        const bool hasLatin = run.text.find_first_of("0123456789,!") != std::string::npos;
        EXPECT_FALSE(hasThai && hasLatin) << "Thai and Latin in one run";
        if (hasThai) {
            EXPECT_EQ(run.face, thai);
            EXPECT_EQ(run.script, Script::Thai);
        }
        if (hasLatin) {
            EXPECT_EQ(run.face, latin);
        }
        // Needs a run that is exactly the number. A run with a neighbouring space or letter
        // attached would not count.
        digitsSeen |= run.text == "1,234";
    }
    EXPECT_TRUE(digitsSeen) << "the digits are not a run of their own";
    // The runs put back together must equal the input, which shows that splitting neither loses,
    // repeats nor reorders a byte.
    EXPECT_EQ(joined, kThaiSample);
}

// A combining mark never starts a run: it is drawn with its base so the shaper can place it.
TEST_F(TextRendererTest, CombiningMarksStayInTheirBasesRun) {
    struct Case {
        const char* markup;
        const char* role;
        const char* cluster;  // base and marks, as they must appear inside one run
    };
    const Case cases[] = {
        {"น้ำ", "thai", "น้"},
        {"แตะที่หีบ", "thai", "ที่"},
        {"ปั้น", "latin_dynamic", "ปั้"},
        {"<color=red>น</color>้ำ", "thai", "น้"},  // a mark takes its base's colour, not the tag's
        {"Vie\xcc\x82\xcc\x83t", "vietnamese", "e\xcc\x82\xcc\x83"},  // e + circumflex + tilde
        {"ta\xcc\x80u 1", "thai", "a\xcc\x80"},                       // Latin base inside Thai text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        bool found = false;
        // The cluster is searched in each run by itself. Searching the joined text would find it
        // even if the mark had been split from its base.
        for (const TextRenderer::Run& run : text->SplitRuns(c.markup, c.role))
            found |= run.text.find(c.cluster) != std::string::npos;
        EXPECT_TRUE(found);
    }
}

TEST_F(TextRendererTest, CjkRolesUseDifferentFacesOfOneCollection) {
    // The prefix selects a family of roles: the empty one gives "korean", the other gives
    // "textmesh_korean".
    for (const char* style : {"", "textmesh_"}) {
        std::set<std::string> files;
        std::set<int> indices;
        for (const char* language : {"korean", "japanese", "chinese_simplified", "chinese_traditional"}) {
            const std::string role = std::string(style) + language;
            SCOPED_TRACE(role);
            ASSERT_TRUE(fonts->HasRole(role));
            const FontFace& face = fonts->Face(fonts->Role(role).faces.at(0));
            EXPECT_NE(face.family.find("CJK"), std::string::npos) << face.family;
            EXPECT_EQ(face.file.substr(face.file.size() - 4), ".ttc");
            files.insert(face.file);
            // A .ttc file holds several faces, and the index selects one of them. The file alone
            // does not identify a face.
            indices.insert(face.index);
        }
        // Four languages must yield one file but four indices. Two equal indices would mean that
        // two languages share a face and get the same regional letter shapes.
        EXPECT_EQ(files.size(), 1u);
        EXPECT_EQ(indices.size(), 4u);
    }
    EXPECT_NE(fonts->Face(fonts->Role("korean").faces.at(0)).file,
              fonts->Face(fonts->Role("textmesh_korean").faces.at(0)).file)
        << "the text-mesh roles should use the bold collection";
}

// Asks for a CJK face and a Latin face at 30 sizes, 10 to 39, in turn. Each size needs a font of
// its own, so the limit on large fonts is reached and has to hold while small ones are opened in
// between.
TEST_F(TextRendererTest, OnlyAFewFacesOfTheLargeCollectionsStayOpenAndTheNewestAreKept) {
    const FaceId cjk = fonts->Role("korean").faces.at(0);
    const FaceId latin = fonts->Role("latin").faces.at(0);
    for (int size = 10; size < 40; ++size) {
        ASSERT_NE(fonts->Font(cjk, size), nullptr);
        ASSERT_NE(fonts->Font(latin, size), nullptr);
        EXPECT_LE(fonts->OpenLargeFontCount(), FontLibrary::kMaxOpenLargeFonts);
    }
    // Equality shows that the limit is also used to the full: a library that closed large fonts
    // too early would stay below it.
    EXPECT_EQ(fonts->OpenLargeFontCount(), FontLibrary::kMaxOpenLargeFonts);
    EXPECT_GT(fonts->OpenFontCount(), FontLibrary::kMaxOpenLargeFonts) << "small faces keep the wider limit";
    // The size used last is still the one open: asking again opens nothing new.
    TTF_Font* last = fonts->Font(cjk, 39);
    EXPECT_EQ(fonts->Font(cjk, 39), last);
}

TEST_F(TextRendererTest, MarkupColoursBecomePixelColours) {
    struct Case {
        const char* markup;
        Color label;
        // The letters within one case are all the same, so they are equally wide and each fills
        // one band.
        std::vector<char> expected;  // dominant channel per equal-width band, left to right
    };
    const Case cases[] = {
        {"<color=#FF0000>A</color><color=#00FF00>A</color>", Color::White(), {'r', 'g'}},
        {"<color=#0000FF>H<color=red>H</color>H</color>", Color::White(), {'b', 'r', 'b'}},
        {"H<color=lime>H</color>", Color{1, 0, 0, 1}, {'r', 'g'}},  // untagged text takes the label's colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        SurfacePtr s = Render(c.markup, "latin", 40, c.label);
        ASSERT_TRUE(s);
        const int bands = static_cast<int>(c.expected.size());
        for (int i = 0; i < bands; ++i) {
            // Multiplying before dividing leaves no gap or overlap between bands: a width of 50 in
            // 3 bands gives [0, 16), [16, 33) and [33, 50).
            Tint t = TintOf(s.get(), s->w * i / bands, s->w * (i + 1) / bands);
            const double top = std::max({t.r, t.g, t.b});
            const double want = c.expected[static_cast<size_t>(i)] == 'r'   ? t.r
                                : c.expected[static_cast<size_t>(i)] == 'g' ? t.g
                                                                            : t.b;
            EXPECT_GT(want, 0) << "band " << i;
            // An exact comparison of doubles is fine here because top is one of the three sums
            // itself, not a recomputed value.
            EXPECT_EQ(want, top) << "band " << i;
            // The other two channels together must stay below a quarter of the wanted one: a sum
            // of 100 allows less than 25. This leaves room for a few edge pixels of the
            // neighbouring letter.
            EXPECT_GT(want, 4 * (t.r + t.g + t.b - want)) << "band " << i << " is not pure";
        }
    }
}

TEST_F(TextRendererTest, TagAlphaAndLabelAlphaMultiply) {
    struct Case {
        const char* markup;
        float labelAlpha;
        int expectedAlpha;
    };
    // The last byte of #FF000080 is the tag's alpha, 0x80 = 128. A label alpha of 0.5 alone gives
    // about 128 of 255, and both together give 128 * 0.5 = 64. Replacing one alpha by the other
    // would miss the third case.
    const Case cases[] = {
        {"<color=#FF000080>H</color>", 1.0f, 128},
        {"<color=#FF0000>H</color>", 0.5f, 128},
        {"<color=#FF000080>H</color>", 0.5f, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup + std::string(" at ") + std::to_string(c.labelAlpha));
        SurfacePtr s = Render(c.markup, "latin", 40, Color::White().WithAlpha(c.labelAlpha));
        ASSERT_TRUE(s);
        // The peak stands for the text's alpha, as the stems of a large H contain fully covered
        // pixels. The margin of 2 absorbs rounding in the conversions between float and byte.
        EXPECT_NEAR(TintOf(s.get(), 0, s->w).maxAlpha, c.expectedAlpha, 2);
    }
}

// Faces have different ascents (the CJK collection's is larger than Noto Sans'), and a pile of
// Thai marks makes SDL_ttf grow a run's surface on top: letters must still stand on one baseline.
TEST_F(TextRendererTest, RunsOfDifferentFacesShareTheBaseline) {
    struct Case {
        const char* role;
        const char* second;  // drawn after an "H" of the role's first Latin face, from another face
    };
    const Case cases[] = {
        {"korean", "\xc4\xa6\xc5\x81"},  // "ĦŁ": the CJK face lacks them, Noto Sans has them
        {"thai", "\xe0\xb8\x99"},        // "น"
        {"thai", "ปั้น"},
        {"thai", "ก้้"},  // a doubled tone mark reaches past the face's ascent
    };
    // Two sizes are used because a difference in ascent grows with the font size and may vanish in
    // rounding at the small one.
    for (int size : {28, 64}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.role) + " " + c.second + " at " + std::to_string(size));
            const std::vector<TextRenderer::Run> runs = text->SplitRuns(std::string("H") + c.second, c.role);
            // The case is of use only if the H and the rest come from two faces. The count is
            // asserted first because both runs are indexed next.
            ASSERT_EQ(runs.size(), 2u);
            ASSERT_NE(runs[0].face, runs[1].face);
            // The width of the H alone is the column where the second run begins, so the picture
            // can be examined in two halves.
            const int latinWidth = text->Measure("H", c.role, size, 0).width;
            SurfacePtr s = Render(std::string("H") + c.second, c.role, size);
            ASSERT_TRUE(s);
            ASSERT_GT(s->w, latinWidth);
            // None of these letters reaches below the baseline, so the lowest ink of each half
            // marks where it stands. One pixel is allowed for rounding and for differences between
            // the faces' outlines.
            EXPECT_NEAR(LowestInkRow(s.get(), 0, latinWidth), LowestInkRow(s.get(), latinWidth, s->w), 1);
        }
    }
}

TEST_F(TextRendererTest, LinesAreAlignedWithinTheWidestLine) {
    const int wide = text->Measure("HHHHHH", "latin", 28, 0).width;
    const int narrow = text->Measure("H", "latin", 28, 0).width;
    struct Case {
        Alignment align;
        int expectedOffset;
    };
    // With a wide line of 120 pixels and a narrow one of 20, the narrow line starts at 0, at (120
    // - 20) / 2 = 50 or at 120 - 20 = 100.
    const Case cases[] = {
        {Alignment::Left, 0}, {Alignment::Center, (wide - narrow) / 2}, {Alignment::Right, wide - narrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        SurfacePtr s = Render("HHHHHH\nH", "latin", 28, Color::White(), c.align);
        ASSERT_TRUE(s);
        // The surface is as wide as its widest line in every alignment, so aligning moves the
        // short line and does not resize the picture.
        EXPECT_EQ(s->w, wide);
        const TextRenderer::Metrics m = text->Measure("HHHHHH\nH", "latin", 28, 0);
        EXPECT_EQ(m.lineCount, 2);
        EXPECT_EQ(s->h, m.height);
        // lineSkip is the distance from one line to the next, so rows [0, lineSkip) hold the first
        // line and the rest holds the second.
        const int firstLine = LeftmostInkColumn(s.get(), 0, m.lineSkip);
        const int secondLine = LeftmostInkColumn(s.get(), m.lineSkip, s->h);
        // Both lines begin with an H, so the blank space left of the letter cancels out in the
        // difference and the bare offset remains.
        EXPECT_NEAR(secondLine - firstLine, c.expectedOffset, 1);
    }
}

TEST_F(TextRendererTest, WrapKeepsEveryLineWithinTheWidth) {
    struct Case {
        const char* sample;
        const char* role;
    };
    const Case cases[] = {
        {"Tap the chest to open it! 1,234 gold", "latin"},
        {"宝箱をタップして開けよう！1,234ゴールド", "japanese"},  // no spaces: breaks between characters
        {"상자를 눌러 열어 보세요! 1,234 골드", "korean"},
        {kThaiSample, "thai"},
        {"Supercalifragilisticexpialidocious", "latin"},  // one word wider than the line
    };
    for (const Case& c : cases) {
        for (int wrap : {120, 200}) {
            SCOPED_TRACE(std::string(c.sample) + " in " + std::to_string(wrap));
            const TextRenderer::Metrics one = text->Measure(c.sample, c.role, 28, 0);
            // Guards the case itself: a sample that already fits would pass the checks below
            // without any wrapping.
            ASSERT_GT(one.width, wrap);
            const TextRenderer::Metrics m = text->Measure(c.sample, c.role, 28, wrap);
            // Rounds up to the fewest lines that could hold the text: 450 pixels in 200 give (450
            // + 199) / 200 = 3. More lines are fine because a break between words leaves room
            // unused at the line's end.
            EXPECT_GE(m.lineCount, (one.width + wrap - 1) / wrap);
            // Holds even for the word wider than the line, which therefore has to be cut inside.
            EXPECT_LE(m.width, wrap);
            SurfacePtr s = Render(c.sample, c.role, 28, Color::White(), Alignment::Left, wrap);
            ASSERT_TRUE(s);
            // Measuring and drawing must agree on the width, as callers lay out with one and draw
            // with the other.
            EXPECT_EQ(s->w, m.width);
            EXPECT_GE(s->h, m.lineCount * m.lineSkip);
            EXPECT_TRUE(text->MissingGlyphs(c.sample, c.role).empty());
        }
    }
    // Wide enough: nothing wraps.
    EXPECT_EQ(text->Measure("Tap the chest", "latin", 28, 1000).lineCount, 1);
}

// The wrapped lines' texts, as SplitRuns reports them.
std::vector<std::string> WrappedLines(TextRenderer& text, std::string_view sample, std::string_view role,
                                      int wrap) {
    // Gathers the runs by their line number, since one line may consist of several runs from
    // different faces. Size 28 is fixed here and must match the size that callers pass to Measure.
    std::vector<std::string> lines;
    for (const TextRenderer::Run& run : text.SplitRuns(sample, role, Color::White(), 28, wrap)) {
        // Grows the list up to the run's line index, so a line number that was skipped stays
        // behind as an empty string and remains visible to the caller.
        if (static_cast<size_t>(run.line) >= lines.size()) lines.resize(static_cast<size_t>(run.line) + 1);
        lines[static_cast<size_t>(run.line)] += run.text;
    }
    return lines;
}

// The separator goes in front of each line but the first: {"a", "b"} with " " gives "a b", and an
// empty list gives "".
std::string Join(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? std::string(separator) : "") + lines[i];
    return out;
}

// rfind with position 0 can match at the start alone, which makes it a prefix test that does not
// search the rest of the line.
bool StartsWithAny(const std::string& line, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (line.rfind(p, 0) == 0) return true;
    return false;
}

TEST_F(TextRendererTest, WrapBreaksBetweenWordsOrIdeographsButNotBeforeClosingPunctuation) {
    for (int wrap : {100, 160, 240}) {
        SCOPED_TRACE(wrap);
        const char* english = kLanguages[0].sample;
        std::vector<std::string> lines = WrappedLines(*text, english, "latin", wrap);
        EXPECT_GT(lines.size(), 1u);
        // Putting one space back at each break must restore the sample. A break inside a word
        // would add a space, and a space kept at a line's end would double it.
        EXPECT_EQ(Join(lines, " "), english) << "a line broke inside a word or kept a space";

        const char* japanese = kLanguages[2].sample;
        lines = WrappedLines(*text, japanese, "japanese", wrap);
        EXPECT_GT(lines.size(), 1u);
        // Japanese has no spaces to drop, so the lines must join to the sample with nothing
        // between them.
        EXPECT_EQ(Join(lines, ""), japanese);
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            // The long-vowel mark, small kana and closing punctuation may not begin a line. The
            // comma and the digits 2, 3 and 4 are listed because a line starting with one of them
            // would mean that 1,234 was broken apart.
            EXPECT_FALSE(StartsWithAny(line, {"！", "ー", "ッ", "ょ", ",", "2", "3", "4"}));
            EXPECT_LE(text->Measure(line, "japanese", 28, 0).width, wrap);
        }
    }
    // Where "！" would fall to the next line alone, the character before goes with it.
    const int fits = text->Measure("宝箱を", "japanese", 28, 0).width;
    // One pixel beyond the three characters leaves no room for the full-width "！". Breaking right
    // before it is not allowed, so the break moves back one character and the lines become "宝箱"
    // and "を！".
    std::vector<std::string> lines = WrappedLines(*text, "宝箱を！", "japanese", fits + 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "を！");
}

TEST_F(TextRendererTest, MissingGlyphsAreReportedOnceAndDrawnAsBoxes) {
    const std::string markup =
        "A\xee\x80\x80"
        "B\xee\x80\x80<color=red>\xee\x80\x81</color>";  // U+E000, U+E001
    const std::vector<char32_t> missing = text->MissingGlyphs(markup, "latin");
    // U+E000 occurs twice in the markup but is listed once, and U+E001 is found although it stands
    // inside a colour tag.
    EXPECT_EQ(missing, (std::vector<char32_t>{0xE000, 0xE001}));
    EXPECT_TRUE(text->MissingGlyphs("AB", "latin").empty());

    // Three drawings of the same text must log U+E000 once, or a label drawn in each frame would
    // flood the log. MissingGlyphs has already run on this markup, so asking for missing glyphs
    // must not use up the report.
    std::vector<std::string> lines = CaptureLog([&] {
        for (int i = 0; i < 3; ++i) {
            SurfacePtr s = Render(markup, "latin");
            ASSERT_TRUE(s);
            EXPECT_GT(s->w, text->Measure("AB", "latin", 28, 0).width);  // the boxes take room
        }
    });
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("U+E000") != std::string::npos; }),
              1);
    EXPECT_TRUE(AnyContains(lines, "U+E001"));
}

TEST_F(TextRendererTest, FontsOpenOncePerSizeAndStayBounded) {
    SurfacePtr first = Render(kThaiSample, "thai", 30);
    // Taken after the first drawing has opened what this text needs. The repeats below may then
    // add nothing.
    const size_t open = fonts->OpenFontCount();
    for (int i = 0; i < 5; ++i) SurfacePtr again = Render(kThaiSample, "thai", 30);
    EXPECT_EQ(fonts->OpenFontCount(), open);
    // Runs through twice as many sizes as fonts may be open, so older ones have to be closed on
    // the way while each drawing still succeeds.
    for (int size = 10; size < 10 + 2 * static_cast<int>(FontLibrary::kMaxOpenFonts); ++size) {
        SurfacePtr s = Render(kThaiSample, "thai", size);
        ASSERT_TRUE(s) << size;
    }
    EXPECT_LE(fonts->OpenFontCount(), FontLibrary::kMaxOpenFonts);
}

TEST_F(TextRendererTest, OutlineAndShadowRingTheGlyphsAndPadTheSurfaceEvenly) {
    const Color white = Color::White();
    // Calls RenderText directly because the Render helper takes no look. That is why both surfaces
    // are locked by hand below.
    SurfacePtr plain(text->RenderText("+1,234", "latin", 40, white, Alignment::Left, 0));
    TextLook look;
    look.outlinePx = 3;
    look.outline = Color{0, 0, 0, 1};
    look.shadowDx = 2;
    look.shadowDy = 4;
    look.shadow = Color{0, 0, 1, 0.5f};
    SurfacePtr styled(text->RenderText("+1,234", "latin", 40, white, Alignment::Left, 0, look));
    ASSERT_TRUE(plain && styled);
    SDL_LockSurface(plain.get());
    SDL_LockSurface(styled.get());
    // The outline of 3 plus the larger shadow shift of 4 gives 7. The same amount is added on all
    // four sides although the shadow falls to one, so each dimension grows by 14 and the glyphs
    // stay centred.
    EXPECT_EQ(look.Padding(), 7);
    EXPECT_EQ(styled->w, plain->w + 14);
    EXPECT_EQ(styled->h, plain->h + 14);
    const TextRenderer::Metrics m = text->Measure("+1,234", "latin", 40, 0, look);
    EXPECT_EQ(m.width, styled->w);
    EXPECT_EQ(m.padding, 7);
    // The glyphs keep their white core, ringed by opaque black; the plain text has no dark ink.
    int white_core = 0, dark_ring = 0, shadow = 0;
    for (int y = 0; y < styled->h; ++y)
        for (int x = 0; x < styled->w; ++x) {
            const Pixel p = At(styled.get(), x, y);
            // The three counts are told apart by alpha and colour: the core is opaque and white,
            // the ring opaque and black, and the shadow blue at about half alpha, 0.5 * 255 = 128,
            // which lies below the limit of 200.
            if (p.a > 250 && p.r > 240 && p.g > 240) ++white_core;
            if (p.a > 250 && p.r < 20 && p.g < 20 && p.b < 20) ++dark_ring;
            if (p.a > 0 && p.a < 200 && p.b > 200 && p.r < 20) ++shadow;
        }
    EXPECT_GT(white_core, 50);
    EXPECT_GT(dark_ring, 50);
    EXPECT_GT(shadow, 20);
    for (int y = 0; y < plain->h; ++y)
        for (int x = 0; x < plain->w; ++x) {
            const Pixel p = At(plain.get(), x, y);
            // Shows that the dark pixels counted above come from the look and not from the glyphs:
            // white text without a look has no solid dark pixel.
            ASSERT_FALSE(p.a > 128 && p.r < 128) << x << "," << y;
        }
}

TEST_F(TextRendererTest, BoldLooksTakeTheBoldFacesOfTheRole) {
    for (const char* role : {"latin", "korean", "thai"}) {
        SCOPED_TRACE(role);
        const FontRole& regular = fonts->Role(role);
        const FontRole& bold = fonts->BoldRole(role);
        // Compares addresses: a second request must return the same role object and not build
        // another one.
        EXPECT_EQ(&fonts->BoldRole(role), &bold);  // made once
        ASSERT_FALSE(bold.faces.empty());
        EXPECT_EQ(bold.style, FontStyle::Bold);
        // A different file shows that a real bold face was found and that the regular one is not
        // standing in for it.
        EXPECT_NE(fonts->Face(bold.faces.front()).file, fonts->Face(regular.faces.front()).file);
        TextLook look;
        look.bold = true;
        // The same words in the bold face are wider and carry more ink.
        EXPECT_GT(text->Measure("Tap the chest 1,234", role, 30, 0, look).width,
                  text->Measure("Tap the chest 1,234", role, 30, 0).width);
    }
    // A role whose style is already bold is returned as it is, the same object and not a copy.
    EXPECT_EQ(&fonts->BoldRole("textmesh_latin"), &fonts->Role("textmesh_latin"));  // bold already
}

TEST_F(TextRendererTest, FitsCountsTheLinesTheBoxHoldsAndShrinkingFindsTheLargestSizeThatFits) {
    const char* words = "Open when one chest reaches Lv.99";
    // Box sizes are derived from measured widths and not written as pixel numbers, so the cases
    // keep their meaning if the installed font's widths differ slightly.
    const int oneLine = text->Measure(words, "latin", 20, 0).width;
    const int skip = text->Measure(words, "latin", 20, 0).lineSkip;
    struct Case {
        int boxW, boxH;
        bool fits;
    };
    // With a one-line width of 300, the first box is 302 wide and holds the text in one line,
    // while the next two are 180 wide and need two lines. The last box has height for nine lines
    // but is narrower than one of the words, so height alone must not decide.
    const Case cases[] = {
        {oneLine + 2, skip, true},           // one line in a one-line box
        {oneLine / 2 + 30, skip, false},     // wraps to two lines in a one-line box
        {oneLine / 2 + 30, skip * 2, true},  // two lines in a two-line box
        {text->Measure("reaches", "latin", 20, 0).width - 4, skip * 9, false},  // a word is cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxW) + " x " + std::to_string(c.boxH));
        EXPECT_EQ(text->Fits(words, "latin", 20, c.boxW, c.boxH), c.fits);
    }
    // The box is one line high and three quarters of the width needed at size 20, so wrapping
    // cannot help and the size has to drop.
    const int shrunk = text->FitPixelSize(words, "latin", 20, 8, oneLine * 3 / 4, skip);
    EXPECT_LT(shrunk, 20);
    EXPECT_TRUE(text->Fits(words, "latin", shrunk, oneLine * 3 / 4, skip));
    // Together with the line above this pins the result: the size found fits and the next larger
    // one does not.
    EXPECT_FALSE(text->Fits(words, "latin", shrunk + 1, oneLine * 3 / 4, skip));
    EXPECT_EQ(text->FitPixelSize(words, "latin", 20, 8, oneLine + 2, skip), 20);
    // A box 10 pixels wide holds none of these words at any allowed size. The minimum comes back
    // all the same, so a caller cannot take the result as proof that the text fits.
    EXPECT_EQ(text->FitPixelSize(words, "latin", 20, 12, 10, skip), 12);  // nothing fits: the smallest
}

TEST_F(TextRendererTest, EmptyTextDrawsNothingButHasALine) {
    // Null means nothing to draw and is not an error. Markup that contains tags but no characters
    // counts as empty too.
    EXPECT_EQ(text->RenderText("", "latin", 28, Color::White(), Alignment::Left, 0), nullptr);
    EXPECT_EQ(text->RenderText("<color=red></color>", "latin", 28, Color::White(), Alignment::Left, 0),
              nullptr);
    // An empty text still measures one line high, so a layout built on the height does not
    // collapse when a label is blank.
    const TextRenderer::Metrics m = text->Measure("", "latin", 28, 0);
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.lineCount, 1);
    EXPECT_GT(m.height, 0);
}

TEST_F(TextRendererTest, UnknownRoleFallsBackToTheDefaultRole) {
    std::vector<std::string> lines = CaptureLog([&] {
        SurfacePtr s = Render("Tap the chest", "no_such_role");
        EXPECT_TRUE(s);
    });
    EXPECT_TRUE(AnyContains(lines, "no_such_role"));
    // Asks for identity and not for equal contents: the unknown name leads to the default role
    // object itself.
    EXPECT_EQ(&fonts->Role("no_such_role"), &fonts->DefaultRole());
}

// --- fonts.json ---------------------------------------------------------------------

TEST(FontLibraryTest, BrokenFontsFileFallsBackToTheDefaultChainWithALogLine) {
    struct Case {
        const char* json;
        const char* logged;  // with the file name on the same line
    };
    // Each entry breaks one thing, from the JSON syntax through the top level and the role table
    // down to single fields. The message has to name the path to the bad field, such as
    // roles.latin.families, so that the file can be corrected from the log.
    const Case cases[] = {
        {"{ \"roles\": { \"latin\": ", "not valid JSON"},
        {"[1, 2]", "top level is not an object"},
        {"{\"roles\": []}", "field \"roles\""},
        {"{\"defaultRole\": \"latin\", \"roles\": {\"latin\": "
         "{\"families\": [\"No Such Family 123\"], \"style\": \"regular\", \"pixelSize\": 28}}}",
         "roles.latin.families[0]: family \"No Such Family 123\" is not installed"},
        {"{\"defaultRole\": \"latin\", \"roles\": {\"latin\": {\"families\": \"Noto Sans\", \"pixelSize\": "
         "28}}}",
         "roles.latin.families"},
        {"{\"defaultRole\": \"latin\", \"roles\": {\"latin\": "
         "{\"families\": [\"Noto Sans\"], \"style\": \"heavy\", \"pixelSize\": 28}}}",
         "roles.latin.style"},
        {"{\"defaultRole\": \"latin\", \"roles\": {\"latin\": "
         "{\"families\": [\"Noto Sans\"], \"style\": \"regular\", \"pixelSize\": \"big\"}}}",
         "roles.latin.pixelSize"},
        {"{\"defaultRole\": \"latin\", \"roles\": {\"latin\": 7}}", "roles.latin: not an object"},
        {"{\"defaultRole\": \"nope\", \"roles\": {\"latin\": "
         "{\"families\": [\"Noto Sans\"], \"style\": \"regular\", \"pixelSize\": 28}}}",
         "defaultRole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Declared outside the captured action so that the library outlives it and can be used for
        // drawing below.
        std::unique_ptr<FontLibrary> fonts;
        std::vector<std::string> lines =
            CaptureLog([&] { fonts = std::make_unique<FontLibrary>(c.json, "data/fonts.json"); });
        EXPECT_TRUE(AnyContains(lines, "data/fonts.json", c.logged));
        // Whatever was wrong, English text still draws, in the default chain's face.
        TextRenderer text(*fonts);
        ASSERT_FALSE(fonts->Role("latin").faces.empty());
        EXPECT_TRUE(text.MissingGlyphs(kLanguages[0].sample, "latin").empty());
        // The requested size is 0, so the size used does not come from this call, and it must be a
        // usable one even when pixelSize in the JSON was the bad field.
        SurfacePtr s(text.RenderText(kLanguages[0].sample, "latin", 0, Color::White(), Alignment::Left, 0));
        ASSERT_TRUE(s);
        EXPECT_GT(s->w, 0);
    }
}

TEST(FontLibraryTest, AMissingFamilyIsSkippedAndTheRestOfTheChainKept) {
    // The missing family stands first on purpose: what was second in the file has to become
    // faces[0] and not leave a hole at the front.
    const char* json =
        "{\"defaultRole\": \"thai\", \"roles\": {\"thai\": "
        "{\"families\": [\"No Such Family 123\", \"Noto Sans Thai\", \"Noto Sans\"], \"style\": \"bold\", "
        "\"pixelSize\": 30}}}";
    std::unique_ptr<FontLibrary> fonts;
    std::vector<std::string> lines =
        CaptureLog([&] { fonts = std::make_unique<FontLibrary>(json, "x.json"); });
    EXPECT_TRUE(AnyContains(lines, "x.json", "roles.thai.families[0]"));
    const FontRole& role = fonts->Role("thai");
    // Size and style come from the JSON, which shows that one missing family does not replace the
    // whole role by the default one.
    EXPECT_EQ(role.pixelSize, 30);
    EXPECT_EQ(role.style, FontStyle::Bold);
    // At least two and not exactly two, so further faces may follow those named. Asserted because
    // both entries are indexed next.
    ASSERT_GE(role.faces.size(), 2u);
    EXPECT_EQ(fonts->Face(role.faces[0]).family, "Noto Sans Thai");
    EXPECT_EQ(fonts->Face(role.faces[1]).family, "Noto Sans");
    EXPECT_NE(fonts->Face(role.faces[0]).file.find("Bold"), std::string::npos);
    TextRenderer text(*fonts);
    EXPECT_TRUE(text.MissingGlyphs(kThaiSample, "thai").empty());
}

TEST(FontLibraryTest, EveryLocalizationFontFieldNamesARole) {
    // Built without arguments, so this checks the library's own font table and not a JSON text
    // from the test.
    FontLibrary fonts;
    for (const char* field : {"_font_English",
                              "_font_English_Dynamic",
                              "_font_Korea",
                              "_font_Korea_Dynamic",
                              "_font_Japan",
                              "_font_Japan_Dynamic",
                              "_font_Chinese",
                              "_font_Chinese_Dynamic",
                              "_font_Chinese_Traditional",
                              "_font_Spain",
                              "_font_Spain_Dynamic",
                              "_font_Italian",
                              "_font_Portuguese",
                              "_font_German",
                              "_font_French",
                              "_font_Russian",
                              "_font_Russian_Dynamic",
                              "_font_Vietnamese",
                              "_font_Thai",
                              "_font_Indonesian",
                              "_font_NotoSans",
                              "_fontSDF_English",
                              "_fontSDF_Korea",
                              "_fontSDF_Japan",
                              "_fontSDF_Chinese",
                              "_fontSDF_Chinese_Traditional"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(fonts.HasRole(fonts.RoleOfField(field)));
    }
    // An unknown field gives an empty name, so callers can tell it from a field that has a role.
    EXPECT_TRUE(fonts.RoleOfField("_font_Klingon").empty());
}

// --- text cache ---------------------------------------------------------------------

class TextCacheTest : public ::testing::Test {
protected:
    // The software renderer draws into a surface in memory, which allows textures to be made
    // without a window. The surface has to live as long as the renderer that draws into it.
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(target);
        sdl = SDL_CreateSoftwareRenderer(target);
        ASSERT_TRUE(sdl) << SDL_GetError();
    }
    // Runs even when an ASSERT in SetUp failed, so either pointer may still be null. The renderer
    // is destroyed before the surface that it draws into.
    void TearDown() override {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (target) SDL_FreeSurface(target);
    }
    // A member and not static, so each cache test starts with a library of its own. A cache made
    // in a test body ends before TearDown, while the renderer behind its textures still exists.
    FontLibrary fonts;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_F(TextCacheTest, RepeatedLabelsReuseOneTextureAndFadesOnlyChangeItsAlpha) {
    TextCache cache(sdl, fonts);
    const Color gold{1, 0.8f, 0.2f, 1};
    TextCache::Text a = cache.Get("1,234 gold", "latin", 28, gold, Alignment::Center, 0);
    ASSERT_TRUE(a.texture);
    int w = 0, h = 0;
    SDL_QueryTexture(a.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, a.width);
    EXPECT_EQ(h, a.height);

    // The same texture comes back with a new alpha modulation, 0.5 * 255 = 127.5. That modulation
    // is a state of the shared texture, so the earlier result a now fades too: a label has to be
    // drawn before the same text is fetched with another alpha.
    TextCache::Text faded = cache.Get("1,234 gold", "latin", 28, gold.WithAlpha(0.5f), Alignment::Center, 0);
    EXPECT_EQ(faded.texture, a.texture);
    Uint8 alpha = 0;
    SDL_GetTextureAlphaMod(faded.texture, &alpha);
    EXPECT_NEAR(alpha, 128, 1);
    EXPECT_EQ(cache.hits(), 1u);
    EXPECT_EQ(cache.misses(), 1u);

    // Anything else that changes the picture is another entry.
    EXPECT_NE(cache.Get("1,234 gold", "latin", 28, Color::White(), Alignment::Center, 0).texture, a.texture);
    EXPECT_NE(cache.Get("1,234 gold", "latin", 30, gold, Alignment::Center, 0).texture, a.texture);
    EXPECT_NE(cache.Get("1,234 gold", "korean", 28, gold, Alignment::Center, 0).texture, a.texture);
    EXPECT_NE(cache.Get("1,234 gold", "latin", 28, gold, Alignment::Left, 0).texture, a.texture);
    EXPECT_NE(cache.Get("1,234 gold", "latin", 28, gold, Alignment::Center, 50).texture, a.texture);
    EXPECT_NE(cache.Get("1,235 gold", "latin", 28, gold, Alignment::Center, 0).texture, a.texture);
    // The first entry plus six variants, each differing in one property: colour, size, role,
    // alignment, wrap width or text. The faded request added none.
    EXPECT_EQ(cache.size(), 7u);
    EXPECT_EQ(cache.misses(), 7u);
}

TEST_F(TextCacheTest, AHitAllocatesNothing) {
    TextCache cache(sdl, fonts);
    const std::string labels[] = {"Tap the chest to open it! 1,234 gold", "상자를 눌러 열어 보세요!",
                                  "Lv. 12"};
    // Fills the cache first, since making a texture allocates. The labels are finished strings, so
    // the loop being counted does not build any either.
    for (const std::string& label : labels)
        cache.Get(label, "korean", 28, Color::White(), Alignment::Center, 0);
    const size_t before = test::AllocationCount();
    for (int frame = 0; frame < 100; ++frame)
        for (const std::string& label : labels)
            cache.Get(label, "korean", 28, Color::White().WithAlpha(frame / 100.0f), Alignment::Center, 0);
    EXPECT_EQ(test::AllocationCount(), before);
    // 100 frames of 3 labels. The alpha differs in each frame, so the count also shows that a fade
    // is a hit each time.
    EXPECT_EQ(cache.hits(), 300u);
}

TEST_F(TextCacheTest, StyledAndShrinkingLabelsArePlannedAndFetchedEachFrameWithoutAllocating) {
    TextCache cache(sdl, fonts);
    World world;
    GameObject* o = world.CreateObject("Label");
    // At 60 pixels per unit this box is 120 by 24 pixels, too narrow for the label's sentence in
    // one line at full size, which forces the shrinking that is tested here.
    EnsureRect(*o, {2.0f, 0.4f});
    auto* label = o->AddComponent<TextLabel>();
    label->text = "Opens when one chest reaches Lv.99";
    label->fontSize = 0.4f;
    label->bold = true;
    label->outlineWidth = 0.1f;
    label->outlineColor = Color::Black();
    label->shadowOffset = {0.03f, 0.07f};
    label->shadowColor = Color{0, 0, 0, 0.5f};
    label->autoShrink = true;
    constexpr float kPpu = 60;
    const LabelPlan first = PlanLabel(cache.renderer(), *label, kPpu);
    EXPECT_TRUE(first.look.bold && first.look.HasOutline() && first.look.HasShadow());
    // A line height of 0.4 * 60 = 24 pixels gives the size without shrinking, and the plan must
    // come out below it.
    EXPECT_LT(first.pixelSize, cache.renderer().PixelSizeForLineHeight(label->fontId, 0.4f * kPpu));
    TextCache::Text styled = cache.Get(label->text, first.role, first.pixelSize, label->color,
                                       label->alignment, first.wrapWidthPx, first.look);
    // Keeps the bold face, size and wrap width of the styled label, so outline and shadow are the
    // whole difference between the two pictures.
    TextLook boldOnly;
    boldOnly.bold = true;
    TextCache::Text plain = cache.Get(label->text, first.role, first.pixelSize, label->color,
                                      label->alignment, first.wrapWidthPx, boldOnly);
    EXPECT_NE(styled.texture, plain.texture);
    // The padding is added on the left and on the right, hence twice.
    EXPECT_EQ(styled.width, plain.width + 2 * first.look.Padding());
    const size_t before = test::AllocationCount();
    // Planning is repeated in each frame along with the fetch, so the search for a fitting size
    // must not allocate either once its fonts are open.
    for (int frame = 0; frame < 100; ++frame) {
        const LabelPlan plan = PlanLabel(cache.renderer(), *label, kPpu);
        cache.Get(label->text, plan.role, plan.pixelSize, label->color, label->alignment, plan.wrapWidthPx,
                  plan.look);
    }
    EXPECT_EQ(test::AllocationCount(), before);
}

TEST_F(TextCacheTest, TheLeastRecentlyUsedTextIsEvictedPastTheCapacity) {
    // A capacity of 2 makes the third distinct text push one out.
    TextCache cache(sdl, fonts, 2);
    auto get = [&](const char* s) { return cache.Get(s, "latin", 28, Color::White(), Alignment::Left, 0); };
    get("A");
    get("B");
    get("A");  // A is now the most recent
    get("C");  // evicts B
    EXPECT_EQ(cache.size(), 2u);
    // The count is taken before A and C are asked for again. Had A been evicted instead of B,
    // fetching it would raise the count.
    const uint64_t misses = cache.misses();
    get("A");
    get("C");
    EXPECT_EQ(cache.misses(), misses) << "A and C should still be cached";
    get("B");
    // B was evicted and has to be made again, which is the one new miss. It takes the place of A,
    // by then the least recently used, so the size stays at 2.
    EXPECT_EQ(cache.misses(), misses + 1);
    EXPECT_EQ(cache.size(), 2u);
}

// A null texture is a valid cached answer. Treating it as not found would render the empty label
// again in each frame, and the miss count would be 3 and not 1.
TEST_F(TextCacheTest, EmptyTextIsCachedAsNothingToDraw) {
    TextCache cache(sdl, fonts);
    for (int i = 0; i < 3; ++i) {
        TextCache::Text t = cache.Get("", "latin", 28, Color::White(), Alignment::Left, 0);
        EXPECT_EQ(t.texture, nullptr);
        EXPECT_EQ(t.width, 0);
    }
    EXPECT_EQ(cache.misses(), 1u);
}

}  // namespace
}  // namespace nc
