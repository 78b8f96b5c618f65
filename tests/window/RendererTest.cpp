// What the window's drawing skips and keeps: a picture wholly under an opaque panel drawn later is
// not drawn, and software drawing keeps scaled pictures at the size they are drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Prefs.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/Renderer.h"

namespace nc {
namespace {

struct SoftwareWindow : ::testing::Test {
    MemoryPrefStore store;
    std::unique_ptr<DesktopHost> host;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        DesktopHost::Config config;
        config.store = &store;
        config.audio = false;
        config.renderer = "software";
        config.screenshotPath = "unused.png";
        host = std::make_unique<DesktopHost>(config);
        std::string error;
        ASSERT_TRUE(host->Open(error)) << error;
        ASSERT_TRUE(host->softwareRendering());
    }
    World& world() { return host->world(); }

    SpriteRenderer* FieldPicture(Vector3 at, Vector2 size) {
        GameObject* o = world().CreateObject("Chest");
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = "ui/gem";
        s->size = size;
        return s;
    }
    Image* Panel(Vector2 size, float opaqueInset) {
        GameObject* o = world().CreateObject("Panel");
        o->transform().SetPosition({0, 0, 0});
        o->AddComponent<UIRect>()->size = size;
        auto* img = o->AddComponent<Image>();
        img->sprite = "ui/panel_tall";
        img->opaqueInset = opaqueInset;
        return img;
    }
};

TEST_F(SoftwareWindow, APictureWhollyUnderAnOpaquePanelIsNotDrawn) {
    struct Case {
        const char* what;
        Vector3 at;
        float turned;  // degrees
        float inset;
        float panelAlpha;
        int copies;
    };
    const Case cases[] = {
        {"inside the opaque part", {0, 0, 0}, 0, 0.35f, 1.0f, 1},
        {"turned, inside the opaque part", {0, 0, 0}, 45, 0.35f, 1.0f, 1},
        {"turned, its corners reaching past the edge", {1.05f, 0, 0}, 45, 0.35f, 1.0f, 2},
        {"reaching past its edge", {2.0f, 0, 0}, 0, 0.35f, 1.0f, 2},
        {"a panel fading in", {0, 0, 0}, 0, 0.35f, 0.5f, 2},
        {"a panel that hides nothing", {0, 0, 0}, 0, -1.0f, 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* chest = FieldPicture(c.at, {1, 1});
        chest->transform().SetLocalRotation(Quaternion::Euler(0, 0, c.turned));
        Image* panel = Panel({4, 6}, c.inset);
        panel->color.a = c.panelAlpha;
        world().Tick(1.0f / 60.0f);
        host->DrawNow();
        EXPECT_EQ(host->renderer().copiesLastFrame(), c.copies);
        world().Destroy(&chest->gameObject());
        world().Destroy(&panel->gameObject());
        world().Tick(1.0f / 60.0f);
    }
}

TEST_F(SoftwareWindow, AScaledPictureIsResampledOnceItsSizeStaysAndDroppedWhenNoLongerDrawn) {
    SpriteRenderer* chest = FieldPicture({0, 0, 0}, {1.5f, 1.5f});
    world().Tick(1.0f / 60.0f);
    for (int i = 0; i < 5; ++i) host->DrawNow();
    EXPECT_EQ(host->renderer().resampledCount(), 1u) << "one size, one copy";
    // A size that changes every frame (a pulse) is not kept; one that stays is, from its second frame.
    for (int i = 0; i < 10; ++i) {
        chest->size = {1.6f + 0.05f * static_cast<float>(i), 1.6f + 0.05f * static_cast<float>(i)};
        host->DrawNow();
    }
    EXPECT_EQ(host->renderer().resampledCount(), 1u);
    chest->size = {2.0f, 2.0f};
    host->DrawNow();
    host->DrawNow();
    EXPECT_EQ(host->renderer().resampledCount(), 2u);
    world().Destroy(&chest->gameObject());
    world().Tick(1.0f / 60.0f);
    for (int i = 0; i < 400; ++i) host->DrawNow();
    EXPECT_EQ(host->renderer().resampledCount(), 0u) << "sizes not drawn for a while go";
}

}  // namespace
}  // namespace nc
