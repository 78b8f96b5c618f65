// Fitting the camera and the interface canvas to the screen: the field laid out for 9:16 stays
// whole on every screen shape, the map grows on very tall screens, and the camera is handed
// back unchanged when the scene goes.
#include <gtest/gtest.h>

#include <string>

#include "flow/CameraScreenResolution.h"
#include "flow/CanvasScaleController.h"
#include "platform/Camera.h"
#include "platform/HeadlessHost.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"

namespace nc {
namespace {

// The field and the interface are laid out in this box around the origin.
constexpr float kFieldHalfWidth = 2.8125f;
constexpr float kFieldHalfHeight = 5.0f;
constexpr float kMenuBarY = -4.63f;  // the main scene's, 0.37 above the bottom edge

TEST(ScreenFit, TheFitFollowsTheScreensShape) {
    struct Case {
        const char* name;
        int width, height;
        float adapt;
        bool maintainWidth, tallMap;
        float size;
        Vector3 position;
    };
    // Defaults as the main scene starts: size 5, so the reference half width is 2.8125.
    const Case cases[] = {
        {"9:16 itself", 540, 960, 1.0f, true, false, 5.0f, {0, 0, -10}},
        {"1080 x 2400, raised by the height gained", 1080, 2400, 1.0f, true, true, 6.25f, {0, -1.25f, -10}},
        {"1080 x 2400, centred", 1080, 2400, 0.0f, true, true, 6.25f, {0, 0, -10}},
        {"1080 x 2400, the other way", 1080, 2400, -0.5f, true, true, 6.25f, {0, 0.625f, -10}},
        {"1:2 keeps the width, map as it is", 1080, 2160, 1.0f, true, false, 5.625f, {0, -0.625f, -10}},
        {"1200 x 1920 keeps the height", 1200, 1920, 1.0f, false, false, 5.0f, {-0.3125f, 0, -10}},
        {"a square window keeps the height", 800, 800, 0.5f, false, false, 5.0f, {-1.09375f, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        const auto fit = CameraScreenResolution::ComputeFit(aspect, true, true, c.adapt, 5.0f * 0.5625f, 5.0f,
                                                            {0, 0, -10});
        EXPECT_EQ(fit.maintainWidth, c.maintainWidth);
        EXPECT_EQ(fit.tallMap, c.tallMap);
        EXPECT_NEAR(fit.orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(fit.position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(fit.position.y, c.position.y, 1e-4f);
        EXPECT_FLOAT_EQ(fit.position.z, -10);
    }
}

TEST(ScreenFit, WithoutFlexibleTheSceneChoosesWhatIsKept) {
    const float wide = 1200.0f / 1920.0f;
    auto kept = CameraScreenResolution::ComputeFit(wide, false, true, 0, 2.8125f, 5.0f, {0, 0, -10});
    EXPECT_TRUE(kept.maintainWidth);
    EXPECT_NEAR(kept.orthographicSize, 4.5f, 1e-4f) << "the width stays, so less height shows";
    const float tall = 1080.0f / 2400.0f;
    auto height = CameraScreenResolution::ComputeFit(tall, false, false, 0, 2.8125f, 5.0f, {0, 0, -10});
    EXPECT_FALSE(height.maintainWidth);
    EXPECT_FALSE(height.tallMap) << "only the flexible fit touches the map";
    EXPECT_NEAR(height.orthographicSize, 5.0f, 1e-4f);
}

// The main scene's fitting, on screens of many shapes: the whole 9:16 field is in view, and the
// interface canvas covers exactly the reference box.
struct ScreenFitScene : ::testing::Test {
    HeadlessHost host;
    CameraScreenResolution* fit = nullptr;
    GameObject* map = nullptr;
    GameObject* canvas = nullptr;

    void Build(int width, int height, float adapt = 0.0f) {
        host.world().camera().SetScreenSize(width, height);
        host.world().RegisterScene("fit", [this, adapt](World& w) {
            map = w.CreateObject("Background");
            map->AddComponent<SpriteRenderer>()->size = {6.4f, 11.4f};
            canvas = w.CreateObject("Canvas");
            canvas->AddComponent<CanvasScaleController>();
            GameObject* hud = w.CreateObject("HUD", canvas);
            hud->transform().SetPosition({0, 4.5f, 0});
            EnsureRect(*hud, {5.625f, 1.0f});
            GameObject* bar = w.CreateObject("MenuBar", canvas);
            bar->transform().SetPosition({0, kMenuBarY, 0});
            EnsureRect(*bar, {6.6f, 1.0f});
            fit = w.CreateObject("ScreenResolution")->AddComponent<CameraScreenResolution>();
            fit->adaptPosition = adapt;
            fit->_map = map;
        });
        host.Load("fit");
        host.Step();
    }
    const Camera& camera() { return host.world().camera(); }
};

TEST_F(ScreenFitScene, TheWholeFieldAndTheInterfaceStayInViewOnEveryShape) {
    const int shapes[][2] = {{540, 960},   {1080, 2400}, {1080, 2340}, {720, 1600},  {1080, 1920},
                             {1200, 1920}, {1536, 2048}, {1000, 1000}, {1920, 1080}, {600, 1600}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s[0]) + " x " + std::to_string(s[1]));
        Build(s[0], s[1]);
        const Camera& cam = camera();
        EXPECT_GE(cam.halfWidth() + 1e-4f, kFieldHalfWidth);
        EXPECT_GE(cam.halfHeight() + 1e-4f, kFieldHalfHeight);
        EXPECT_NEAR(cam.position.x, 0, 1e-5f);
        EXPECT_NEAR(cam.position.y, 0, 1e-5f);
        // One side of the reference box meets the screen's edge exactly.
        const bool tight = std::abs(cam.halfWidth() - kFieldHalfWidth) < 1e-3f ||
                           std::abs(cam.halfHeight() - kFieldHalfHeight) < 1e-3f;
        EXPECT_TRUE(tight) << "no more room than the shape needs";
        EXPECT_NEAR(canvas->transform().localScale().x, 1.0f, 1e-4f);
        // The top bar of the interface is inside the screen.
        Vector2 lo, hi;
        host.world().Find("Canvas/HUD")->GetComponent<UIRect>()->GetWorldRect(lo, hi);
        EXPECT_LE(hi.y, cam.position.y + cam.halfHeight() + 1e-4f);
        EXPECT_GE(lo.x, cam.position.x - cam.halfWidth() - 1e-4f);
        const float aspect = static_cast<float>(s[0]) / static_cast<float>(s[1]);
        EXPECT_EQ(map->transform().localScale(), aspect < 0.476f ? Vector3(3.1f, 3.1f, 1) : Vector3(1, 1, 1));
    }
}

TEST_F(ScreenFitScene, TheMenuBarKeepsItsPlaceAtTheBottomEdgeOnEveryShape) {
    const int shapes[][2] = {{540, 960}, {1080, 2400}, {600, 1600}, {720, 1400}, {1920, 1080}, {1000, 1000}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s[0]) + " x " + std::to_string(s[1]));
        Build(s[0], s[1]);
        const Camera& cam = camera();
        const float bottomEdge = cam.position.y - cam.halfHeight();
        const float bar = host.world().Find("Canvas/MenuBar")->transform().position().y;
        EXPECT_NEAR(bar - bottomEdge, kMenuBarY + kFieldHalfHeight, 1e-4f)
            << "as far from the edge as on 9:16";
        EXPECT_NEAR(host.world().Find("Canvas/HUD")->transform().position().y, 4.5f, 1e-4f)
            << "the rest of the interface stays where it was built";
    }
    // Back to the reference shape, the bar goes back to its place.
    host.world().camera().SetScreenSize(540, 960);
    host.Step(2);
    EXPECT_NEAR(host.world().Find("Canvas/MenuBar")->transform().position().y, kMenuBarY, 1e-4f);
}

TEST_F(ScreenFitScene, ACanvasOverAnUnfittedCameraStillShowsTheWholeInterface) {
    // Without the camera fit a narrow screen shows less than the reference width; the canvas
    // scaler shrinks the interface to the width it has.
    host.world().camera().SetScreenSize(1080, 2400);
    host.world().RegisterScene("canvas only", [this](World& w) {
        canvas = w.CreateObject("Canvas");
        canvas->AddComponent<CanvasScaleController>();
    });
    host.Load("canvas only");
    host.Step();
    auto* scaler = canvas->GetComponent<CanvasScaleController>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.0f);
    EXPECT_NEAR(canvas->transform().localScale().x, 0.45f / 0.5625f, 1e-4f);
    host.world().camera().SetScreenSize(1920, 1080);
    host.Step();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
    EXPECT_NEAR(canvas->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(ScreenFitScene, AnAdaptedCameraCarriesTheInterfaceWithIt) {
    Build(1080, 2400, 1.0f);
    EXPECT_NEAR(camera().position.y, -1.25f, 1e-4f);
    EXPECT_NEAR(canvas->transform().position().y, -1.25f, 1e-4f) << "the interface stays on the screen";
}

TEST_F(ScreenFitScene, AResizedWindowIsFittedAgainFromTheStartValues) {
    Build(540, 960);
    host.world().camera().SetScreenSize(1080, 2400);
    host.Step();
    EXPECT_NEAR(camera().orthographicSize, 6.25f, 1e-4f);
    EXPECT_EQ(map->transform().localScale(), Vector3(3.1f, 3.1f, 1));
    host.world().camera().SetScreenSize(1200, 1920);
    host.Step();
    EXPECT_NEAR(camera().orthographicSize, 5.0f, 1e-4f) << "from the size at start, not the last fit";
    EXPECT_FALSE(fit->maintainWidth);
    EXPECT_EQ(map->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(ScreenFitScene, TheCameraIsHandedBackAsItWasFound) {
    // The camera belongs to the world: a fit that stayed behind would be fitted again on top
    // of itself by the next main scene.
    for (int load = 0; load < 3; ++load) {
        Build(1080, 2400, 1.0f);
        EXPECT_NEAR(camera().orthographicSize, 6.25f, 1e-4f) << "load " << load;
        EXPECT_NEAR(camera().position.y, -1.25f, 1e-4f) << "load " << load;
    }
    host.world().RegisterScene("empty", [](World&) {});
    host.Load("empty");
    EXPECT_FLOAT_EQ(camera().orthographicSize, 5.0f);
    EXPECT_EQ(camera().position, Vector3(0, 0, -10));
}

}  // namespace
}  // namespace nc
