// What the window's drawing skips and keeps: a picture wholly under an opaque panel drawn later is
// not drawn, software drawing keeps scaled pictures at the size they are drawn, and redraws only
// what changed since the last frame, with the pixels a whole redraw would give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "platform/CommandLine.h"
#include "platform/Input.h"

#include "platform/Prefs.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/Renderer.h"
#include "scenes/GameScenes.h"

namespace nc {
namespace {

// Draws small hand-built scenes, and then the real game, in a software-rendered window, and checks
// both the work the renderer reports and the pixels it leaves. The tests change the world by
// setting components directly or through Tick, and call DrawNow for each frame they want drawn.
// The counts of copies and redrawn pixels describe the last frame, so they are read before another
// one is drawn. Pixel checks rest on RedrawAll, which makes the next DrawNow a whole one to hold
// the partial frames against.
struct SoftwareWindow : ::testing::Test {
    // Declared before the host, which keeps a pointer to it through the config: members are
    // destroyed in reverse order, so the store outlives the host.
    MemoryPrefStore store;
    std::unique_ptr<DesktopHost> host;

    void SetUp() override {
        // The skip returns from SetUp with `host` still null; googletest then leaves out the test
        // body, which would use it.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        DesktopHost::Config config;
        config.store = &store;
        config.audio = false;
        config.renderer = "software";
        config.screenshotPath = "unused.png";
        host = std::make_unique<DesktopHost>(config);
        std::string error;
        ASSERT_TRUE(host->Open(error)) << error;
        // The counts and partial redraws expected below belong to software drawing, so any other
        // renderer stops the test here instead of failing in puzzling ways later.
        ASSERT_TRUE(host->softwareRendering());
    }
    World& world() { return host->world(); }

    // Makes a new object on every call, showing the gem until the caller sets another sprite. The
    // pointer returned is for changing it; its life ends with world().Destroy on its object.
    SpriteRenderer* FieldPicture(Vector3 at, Vector2 size) {
        GameObject* o = world().CreateObject("Chest");
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = "ui/gem";
        s->size = size;
        return s;
    }
    // Where the frame on screen differs from the same frame drawn whole: none, or the count and
    // the first pixel. The state is drawn twice first, so pictures resampled on their second
    // frame are in both.
    std::string DifferenceFromWholeRedraw() {
        // No tick runs in this method, so the world stands still between the two readings and a
        // difference can come only from the drawing.
        host->DrawNow();
        host->DrawNow();
        std::vector<uint32_t> drawn, whole;
        int w = 0, h = 0;
        if (!host->ReadPixels(drawn, w, h)) return "cannot read the pixels";
        host->renderer().RedrawAll();
        host->DrawNow();
        if (!host->ReadPixels(whole, w, h)) return "cannot read the pixels";
        size_t count = 0, first = 0;
        // Runs from the last pixel to the first, so `first` ends on the lowest index that differs.
        // The test before the decrement stops at 0 without the unsigned index wrapping.
        for (size_t i = drawn.size(); i-- > 0;)
            if (drawn[i] != whole[i]) ++count, first = i;
        if (count == 0) return "";
        // Pixels are taken row by row: with a width of 540, index 1085 is reported as (5, 2),
        // since 2 * 540 + 5 = 1085.
        return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % w) + ", " +
               std::to_string(first / w) + ")";
    }
    // Centred on the origin. The inset tells how far in from each edge the opaque part begins; the
    // negative value the tests pass means that no part counts as opaque.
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
    // With the inset of 0.35, the 4 x 6 panel is opaque for x within 1.65 and y within 2.65. The
    // unit picture at x 1.05 would end at 1.55 and be hidden, but turned by 45 degrees its corner
    // reaches 1.05 + 0.71 = 1.76, so it must be drawn. One copy is the panel alone, two are
    // picture and panel.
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
        // Below full alpha even the opaque part lets the picture show through, so both have to be
        // drawn.
        panel->color.a = c.panelAlpha;
        world().Tick(1.0f / 60.0f);
        host->DrawNow();
        EXPECT_EQ(host->renderer().copiesLastFrame(), c.copies);
        // Both objects go before the next case, or they would add to its count of copies.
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
        // Ten sizes from 1.6 to 2.05, each drawn for a single frame, so none reaches the second
        // frame in a row that would make it worth keeping.
        chest->size = {1.6f + 0.05f * static_cast<float>(i), 1.6f + 0.05f * static_cast<float>(i)};
        host->DrawNow();
    }
    // The one copy counted is still that of size 1.5, kept although ten frames have gone by
    // without it.
    EXPECT_EQ(host->renderer().resampledCount(), 1u);
    chest->size = {2.0f, 2.0f};
    host->DrawNow();
    host->DrawNow();
    EXPECT_EQ(host->renderer().resampledCount(), 2u);
    world().Destroy(&chest->gameObject());
    world().Tick(1.0f / 60.0f);
    // With the picture destroyed, neither the 1.5 nor the 2.0 copy is asked for again, and 400
    // frames are enough for both to be dropped.
    for (int i = 0; i < 400; ++i) host->DrawNow();
    EXPECT_EQ(host->renderer().resampledCount(), 0u) << "sizes not drawn for a while go";
}

TEST_F(SoftwareWindow, ARedrawOfWhatChangedGivesThePixelsOfAWholeRedraw) {
    // A small scene of what windows are made of: field pictures (one turned, one that pulses),
    // a panel, a text, a radial gauge and a clipped list.
    SpriteRenderer* back = FieldPicture({0, 0, 0}, {5, 8});
    // Lies behind the whole scene, so the area a picture leaves has to be filled with this panel
    // again, not just with the background colour.
    back->sprite = "ui/panel_tall";
    // Covers x -1.1 to -0.1 and y 1 to 2, while `other` covers x -0.7 to 0.3 and y 1.2 to 2.2.
    // They overlap, so fading, hiding or reordering one shows in the pixels of the other.
    SpriteRenderer* gem = FieldPicture({-0.6f, 1.5f, 0}, {1, 1});
    SpriteRenderer* other = FieldPicture({-0.2f, 1.7f, 0}, {1, 1});
    other->sprite = "ui/coin";
    SpriteRenderer* turned = FieldPicture({1.0f, -1.0f, 0}, {1.2f, 1.2f});
    turned->transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
    SpriteRenderer* pulse = FieldPicture({1.2f, 2.5f, 0}, {0.8f, 0.8f});
    // Too small to keep resampled: SDL scales it every frame.
    SpriteRenderer* small = FieldPicture({-1.5f, 2.5f, 0}, {0.18f, 0.24f});
    small->sprite = "ui/coin";
    GameObject* caption = world().CreateObject("Caption");
    caption->transform().SetPosition({0, -2.5f, 0});
    caption->AddComponent<UIRect>()->size = {3, 0.6f};
    auto* label = caption->AddComponent<TextLabel>();
    label->text = "1,234 gold";
    GameObject* gauge = world().CreateObject("Gauge");
    gauge->transform().SetPosition({-1.2f, -1.0f, 0});
    gauge->AddComponent<UIRect>()->size = {1, 1};
    auto* clock = gauge->AddComponent<Image>();
    clock->sprite = "ui/gem";
    clock->fillMethod = Image::FillMethod::Radial360;
    clock->SetFillAmount(0.3f);
    GameObject* list = world().CreateObject("List");
    list->transform().SetPosition({0, 0.2f, 0});
    UIRect* viewport = list->AddComponent<UIRect>();
    viewport->size = {3, 1};
    viewport->clipChildren = true;
    GameObject* row = world().CreateObject("Row", list);
    row->transform().SetPosition({0, 0.2f, 0});
    row->AddComponent<UIRect>()->size = {2.5f, 1};
    row->AddComponent<Image>()->sprite = "ui/collection_slot";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one scene and nothing is reset between them: the picture that
    // comes back is the one hidden just before, and later moves start from where earlier ones
    // ended. A new case belongs where the state it needs has been reached.
    const Case cases[] = {
        {"nothing changes", [] {}},
        {"a picture moves",
         [&] {
             gem->transform().SetPosition({-0.3f, 1.2f, 0});
         }},
        {"a picture fades", [&] { gem->color.a = 0.4f; }},
        {"a picture is tinted",
         [&] {
             other->color = {0.2f, 0.2f, 0.2f, 1};
         }},
        {"a picture goes", [&] { other->gameObject().SetActive(false); }},
        {"a picture comes back", [&] { other->gameObject().SetActive(true); }},
        {"two overlapping pictures swap their order", [&] { gem->sortingOrder = 5; }},
        {"a text changes", [&] { label->text = "12,345 gold"; }},
        {"a list scrolls under its clip",
         [&] {
             // The row now spans y 0.05 to 1.05 while the clip ends at 0.7, so a partial redraw
             // must still cut off the top 0.35.
             row->transform().SetPosition({0, 0.55f, 0});
         }},
        {"a change reaches under a turned picture",
         [&] {
             back->color = {0.9f, 0.9f, 1, 1};
         }},
        {"a picture beside a turned one moves into it",
         [&] {
             gem->transform().SetPosition({0.7f, -0.6f, 0});
         }},
        {"a picture moves up to the middle of a small one",
         [&] {
             // The moved picture is 1 wide, so its left edge lands at x -1.5, the very middle of
             // the small one. An area redrawn up to that edge cuts through a picture that is
             // scaled anew each time, where rounding could shift its pixels.
             other->transform().SetPosition({-1.0f, 2.5f, 0});
         }},
        {"a small picture turns, and a picture moves up to its middle",
         [&] {
             small->transform().SetLocalRotation(Quaternion::Euler(0, 0, 20));
             other->transform().SetPosition({-1.02f, 2.45f, 0});
         }},
        {"a picture pulses",
         [&] {
             pulse->size = {0.85f, 0.85f};
         }},
        {"a picture pulses again",
         [&] {
             pulse->size = {0.9f, 0.9f};
         }},
        {"a gauge fills", [&] { clock->SetFillAmount(0.55f); }},
        {"the background colour changes",
         [&] {
             world().camera().backgroundColor = {0.3f, 0.1f, 0.1f, 1};
         }},
    };
    world().Tick(1.0f / 60.0f);
    // Checks the untouched scene first, so that a later difference can be put down to the change
    // of its case.
    ASSERT_EQ(DifferenceFromWholeRedraw(), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison before this ended with a whole redraw, so the first frame after the
        // change is a partial one laid over correct pixels.
        c.change();
        EXPECT_EQ(DifferenceFromWholeRedraw(), "");
    }
}

TEST_F(SoftwareWindow, APanelCopiedUnblendedInsideItsOpaqueInsetLooksAsWhenBlendedWhole) {
    // Spans x -0.95 to 1.55 and y -1.05 to 1.45, wholly inside the opaque part that the 0.35 inset
    // gives the panel. That is why exactly one copy fewer is expected below.
    SpriteRenderer* under = FieldPicture({0.3f, 0.2f, 0}, {2.5f, 2.5f});
    under->sprite = "ui/coin";
    Image* panel = Panel({4, 6}, -1);
    struct Case {
        const char* what;
        Color tint;
        bool pressed;
    };
    // The pressed case has to stay last: it adds a Button to the shared panel and never releases
    // it, so a case after it would be drawn pressed too.
    const Case cases[] = {
        {"plain", Color::White(), false},
        {"tinted", {0.5f, 0.7f, 0.9f, 1}, false},
        {"a pressed button's tint", Color::White(), true},
    };
    auto pixels = [&](float inset) {
        panel->opaqueInset = inset;
        host->renderer().RedrawAll();
        host->DrawNow();
        host->DrawNow();
        std::vector<uint32_t> out;
        int w = 0, h = 0;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda returns the pixels.
        EXPECT_TRUE(host->ReadPixels(out, w, h));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->color = c.tint;
        if (c.pressed) panel->gameObject().AddComponent<Button>()->pressedColor = {0.6f, 0.6f, 0.6f, 1};
        if (auto* button = panel->gameObject().GetComponent<Button>()) {
            PointerEvent press;
            button->OnPointerDown(press);
        }
        const std::vector<uint32_t> blended = pixels(-1);
        // Read before the next call of `pixels`, whose frames replace the count.
        const int copies = host->renderer().copiesLastFrame();
        EXPECT_EQ(pixels(0.35f), blended);
        EXPECT_EQ(host->renderer().copiesLastFrame(), copies - 1) << "the picture under it is not drawn";
    }
}

TEST_F(SoftwareWindow, OnlyWhatChangedIsRedrawn) {
    FieldPicture({-1, 1, 0}, {1, 1});
    SpriteRenderer* moving = FieldPicture({1, -1, 0}, {1, 1});
    world().Tick(1.0f / 60.0f);
    host->DrawNow();
    host->DrawNow();
    // The window's 540 x 960 pixels, 518,400 in all; the limit of a twentieth used below is
    // 25,920.
    const int64_t screen = int64_t{540} * 960;
    host->DrawNow();
    EXPECT_EQ(host->renderer().redrawnPixelsLastFrame(), 0) << "a frame like the last draws nothing";
    moving->transform().SetPosition({1.1f, -1, 0});
    host->DrawNow();
    const int64_t redrawn = host->renderer().redrawnPixelsLastFrame();
    EXPECT_GT(redrawn, 0);
    EXPECT_LT(redrawn, screen / 20) << "a picture that moved a little is a small part of the screen";
    host->renderer().RedrawAll();
    host->DrawNow();
    EXPECT_EQ(host->renderer().redrawnPixelsLastFrame(), screen);

    // A number rising on the field under an open window is not drawn, so it changes nothing.
    GameObject* rising = world().CreateObject("Number");
    rising->transform().SetPosition({0, -1, 0});
    auto* number = rising->AddComponent<TextLabel>();
    number->isWorldText = true;
    number->text = "+12";
    Panel({4, 6}, 0.35f);
    // These two frames take in the new number and panel, so that the zero expected below speaks
    // only of the change to the number.
    host->DrawNow();
    host->DrawNow();
    number->text = "+13";
    rising->transform().SetPosition({0, -0.9f, 0});
    host->DrawNow();
    EXPECT_EQ(host->renderer().redrawnPixelsLastFrame(), 0);

    // Changes all over the screen are drawn in one whole pass, not in a hundred pieces.
    std::vector<SpriteRenderer*> sparks;
    // A grid of ten columns 0.5 apart and ten rows 1 apart; the integer division picks the row.
    // Spark 37 lands at x -2.5 + 7 * 0.5 = 1.0 and y -4.5 + 3 = -1.5.
    for (int i = 0; i < 100; ++i)
        sparks.push_back(
            FieldPicture({-2.5f + 0.5f * static_cast<float>(i % 10), -4.5f + static_cast<float>(i / 10), 0},
                         {0.3f, 0.3f}));
    host->DrawNow();
    host->DrawNow();
    for (SpriteRenderer* spark : sparks)
        spark->transform().SetPosition(spark->transform().position() + Vector3{0, 0.02f, 0});
    host->DrawNow();
    EXPECT_EQ(host->renderer().redrawnPixelsLastFrame(), screen);
}

// The game as played in the window, with the collection, upgrade and shop windows open over a
// busy field: frame after frame of partial redraws leave the screen as a whole redraw draws it.
TEST_F(SoftwareWindow, ThePlayedGameDrawnInPartsMatchesWholeRedraws) {
    RegisterGameScenes(world());
    CommandLine flags;
    flags.extra = {{"auto-tap", ""}, {"blitz", ""}, {"taps-per-second", "10"}};
    std::string error;
    ASSERT_TRUE(ApplyGameCommandLine(world(), flags, error)) << error;
    world().LoadScene("start");
    int64_t redrawn = 0, frames = 0;
    // Draws after every tick, as many partial frames in a row as asked for. Wrong pixels left by
    // one of them can stay on screen until the next comparison, which is what lets a single check
    // cover the whole run.
    auto play = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world().Tick(1.0f / 60.0f);
            host->DrawNow();
            redrawn += host->renderer().redrawnPixelsLastFrame();
            ++frames;
        }
    };
    // Waits at most 600 frames, ten seconds of game time, and leaves as soon as the main scene is
    // active; the assertion after it catches the timeout.
    for (int i = 0; i < 600 && world().activeSceneName() != "main"; ++i) play(1);
    ASSERT_EQ(world().activeSceneName(), "main");
    play(120);
    EXPECT_EQ(DifferenceFromWholeRedraw(), "") << "the field";
    GameObject* manager = world().Find("UI Manager");
    ASSERT_NE(manager, nullptr);
    auto* ui = manager->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);

    ui->OnButton_CollectionBox();
    play(90);
    EXPECT_EQ(DifferenceFromWholeRedraw(), "") << "the collection open";
    // Starts the totals afresh, so the frames spent on loading, playing the field and opening the
    // window do not count towards the limit.
    redrawn = frames = 0;
    play(60);
    // An average over the 60 frames: together they may redraw less than 15,552,000 pixels, half of
    // 60 whole screens. Single frames may go above half.
    EXPECT_LT(redrawn, frames * 540 * 960 / 2) << "an open window over the field is redrawn in parts";
    auto* list = ui->_collectionWindow_Frame->GetComponentInChildren<ScrollView>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 6; ++i) {
        // Each scroll step is followed by two frames, so the list is drawn once moved and once
        // more before it moves again.
        list->SetOffset(list->offset() + 0.37f);
        play(2);
    }
    EXPECT_EQ(DifferenceFromWholeRedraw(), "") << "the collection scrolled";
    ui->OnButton_CollectionBox_Close();
    play(60);
    EXPECT_EQ(DifferenceFromWholeRedraw(), "") << "the collection closed";

    ui->OnButton_Upgrade();
    play(60);
    EXPECT_EQ(DifferenceFromWholeRedraw(), "") << "the upgrade window";
    ui->OnButton_Upgrade_Close();
    // No frame is drawn between closing one window and opening the other, so the next partial
    // redraw has to deal with both changes at once.
    ui->OnButton_Shop();
    play(60);
    EXPECT_EQ(DifferenceFromWholeRedraw(), "") << "the shop";
}

}  // namespace
}  // namespace nc
