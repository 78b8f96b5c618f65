// The test card under a (virtual) display: every language's sample line is drawn with visible
// pixels, and no glyph of it is missing from its font chain.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/TextRenderer.h"
#include "scenes/GameScenes.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

TEST(TestCard, EveryLanguageLineIsDrawnWithNoMissingGlyph) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    MemoryPrefStore store;
    DesktopHost::Config config;
    config.store = &store;
    config.audio = false;
    config.screenshotPath = "unused.png";  // hidden window, fixed steps
    DesktopHost host(config);
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    World& world = host.world();
    RegisterGameScenes(world);
    world.LoadScene("testcard");
    world.Tick(1.0f / 60.0f);
    host.DrawNow();

    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(host.ReadPixels(pixels, w, h));
    TextRenderer text(host.fonts());
    const char* codes[] = {"en", "ko", "ja", "ch", "cht", "de", "fr",
                           "es", "it", "pt", "in", "ru",  "vi", "th"};
    // Ink-coloured pixels inside a label's rectangle: the text is dark on a light panel.
    auto inkOf = [&](GameObject* o) {
        Vector2 lo, hi;
        o->GetComponent<UIRect>()->GetWorldRect(lo, hi);
        Vector2 a = world.camera().WorldToScreenPoint({lo.x, hi.y, 0});
        Vector2 b = world.camera().WorldToScreenPoint({hi.x, lo.y, 0});
        int dark = 0, total = 0;
        for (int y = h - static_cast<int>(a.y); y < h - static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x) + 30; x < static_cast<int>(b.x); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, bl = p & 0xff;
                ++total;
                if (r + g + bl < 3 * 140) ++dark;
            }
        return total > 0 ? static_cast<double>(dark) / total : 0.0;
    };
    for (const char* code : codes) {
        GameObject* o = world.Find(std::string("Sample_") + code);
        ASSERT_NE(o, nullptr) << code;
        auto* label = o->GetComponent<TextLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->plainText().size(), 10u) << code << ": no sample text";
        EXPECT_TRUE(text.MissingGlyphs(label->text, label->fontId).empty())
            << code << " in " << label->fontId;
    }
    std::vector<double> withText;
    for (const char* code : codes) withText.push_back(inkOf(world.Find(std::string("Sample_") + code)));
    // The same rectangles with the lines emptied: what the text adds is the text.
    for (const char* code : codes)
        world.Find(std::string("Sample_") + code)->GetComponent<TextLabel>()->text.clear();
    host.DrawNow();
    ASSERT_TRUE(host.ReadPixels(pixels, w, h));
    for (size_t i = 0; i < std::size(codes); ++i) {
        double empty = inkOf(world.Find(std::string("Sample_") + codes[i]));
        EXPECT_GT(withText[i] - empty, 0.02) << codes[i] << ": the line drew next to nothing";
    }
}

TEST(TestCard, DrawingAFrameThatDidNotChangeAllocatesNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    MemoryPrefStore store;
    DesktopHost::Config config;
    config.store = &store;
    config.audio = false;
    config.screenshotPath = "unused.png";
    DesktopHost host(config);
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    RegisterGameScenes(host.world());
    host.world().LoadScene("testcard");
    host.world().Tick(1.0f / 60.0f);
    host.DrawNow();  // pictures and texts load and are cached
    host.DrawNow();
    const size_t before = test::AllocationCount();
    for (int i = 0; i < 10; ++i) host.DrawNow();
    EXPECT_EQ(test::AllocationCount() - before, 0u);
}

// The desktop opens only web pages: an address from the settings file or a server must not
// start a local program or open a local file.
TEST(DesktopHostUrls, OnlyWebAddressesAreHandedToTheDesktop) {
    MemoryPrefStore store;
    DesktopHost::Config config;
    config.store = &store;
    config.audio = false;
    DesktopHost host(config);  // the opener is in place before any window opens
    LogCapture log;
    for (const char* url : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", ""}) {
        SCOPED_TRACE(url);
        host.world().application().OpenURL(url);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"only http and https addresses are opened"}), 1);
        log.lines.clear();
    }
}

}  // namespace
}  // namespace nc
