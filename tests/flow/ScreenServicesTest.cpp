// The screen services as the main scene gets them: what the builder puts where, the colour reset
// of the pooled gold texts, and the two developer tools.
#include <gtest/gtest.h>

#include "flow/CameraScreenResolution.h"
#include "flow/CanvasScaleController.h"
#include "flow/ClickText.h"
#include "flow/ColorScreen.h"
#include "flow/DragCamera.h"
#include "flow/FadeController.h"
#include "flow/FadeIn.h"
#include "flow/FadeOut.h"
#include "flow/FrameCounter.h"
#include "flow/MessageBox.h"
#include "flow/MessageBox_Cloud.h"
#include "platform/HeadlessHost.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "scenes/SettingsWindows.h"
#include "services/ObjectPoolHub.h"

namespace nc {
namespace {

// Builds a small main scene with only what the screen services attach to: a canvas, a background
// and the two gold text pools. Each test then looks at the result of the builder.
struct ScreenServicesTest : ::testing::Test {
    HeadlessHost host;
    GameObject* canvas = nullptr;

    void SetUp() override {
        host.world().RegisterScene("main", [this](World& w) {
            canvas = w.CreateObject("Canvas");
            // The camera fit is expected to hold this object as its map.
            w.CreateObject("Background")->AddComponent<SpriteRenderer>();
            auto* hub = w.CreateObject("ObjectPoolHub")->AddComponent<ObjectPoolHub>();
            for (const char* name : {"Prefab_Text_Click", "Prefab_Text_AutoClick"}) {
                PoolInfo info;
                info.poolName = name;
                info.templateObject = w.CreateTemplate(name);
                auto* label = info.templateObject->AddComponent<TextLabel>();
                label->isWorldText = true;
                // Deliberately not white, so a white text taken from the pool proves that
                // something reset the colour and that it did not just come from the template.
                label->color = Color{1, 0.95f, 0.7f, 1};
                info.poolSize = 2;
                info.parentObject = w.CreateObject(std::string("Pool_") + name);
                // The entry is moved into the hub, so it is not used again after this. Each round
                // of the loop starts with a new one.
                hub->poolInfo.push_back(std::move(info));
            }
            // Called last, when the canvas, the background and the pool templates are all in
            // place.
            BuildScreenServices(w, canvas);
            BuildScreenServices(w, canvas);  // a second call adds nothing
        });
        host.Load("main");
        host.Step();
    }
    // Gives null when the canvas has no such child, and also finds children that are hidden, which
    // the first test depends on.
    GameObject* UnderCanvas(const char* name) {
        Transform* t = canvas->transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(ScreenServicesTest, TheBoxesAndScreensWaitHiddenUnderTheCanvas) {
    const struct {
        const char* name;
        // Lambdas without captures turn into plain function pointers, so checks for different
        // component types fit in one table.
        bool (*has)(GameObject&);
    } parts[] = {
        {"MsgBox_Alert", [](GameObject& o) { return o.GetComponent<MessageBox>() != nullptr; }},
        {"MsgBox_GoogleLogin", [](GameObject& o) { return o.GetComponent<MessageBox>() != nullptr; }},
        {"MsgBox_CloudSave", [](GameObject& o) { return o.GetComponent<MessageBox_Cloud>() != nullptr; }},
        {"MsgBox_CloudLoad", [](GameObject& o) { return o.GetComponent<MessageBox_Cloud>() != nullptr; }},
        {"FadeOut", [](GameObject& o) { return o.GetComponent<FadeOut>() != nullptr; }},
        {"ColorScreen", [](GameObject& o) { return o.GetComponent<ColorScreen>() != nullptr; }},
        {"FadeIn", [](GameObject& o) { return o.GetComponent<FadeIn>() != nullptr; }},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        // Counted by walking the children, because a lookup by name would return one match and not
        // show a duplicate left by the second build.
        int copies = 0;
        for (auto& child : canvas->children()) copies += child->name() == p.name;
        EXPECT_EQ(copies, 1);
        GameObject* o = UnderCanvas(p.name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(p.has(*o));
        EXPECT_FALSE(o->activeSelf());
    }
    EXPECT_NE(canvas->GetComponent<CanvasScaleController>(), nullptr);
    auto* fit = host.Get<CameraScreenResolution>("ScreenResolution");
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->_map, host.world().Find("Background"));
    EXPECT_NE(host.Get<FadeController>("FadeController"), nullptr);
    EXPECT_EQ(host.world().Find("FrameCounter"), nullptr) << "developer tools stay out unless asked for";
    EXPECT_EQ(host.world().Find("DragCamera"), nullptr);

    // The rebirth screens cover the field and keep its touches while they show.
    GameObject* fade = UnderCanvas("FadeOut");
    fade->SetActive(true);
    fade->GetComponent<FadeOut>()->StartFade(0.5f);
    // Slightly longer than the half-second fade, so the screen is fully opaque when it is touched.
    host.RunFor(0.6);
    EXPECT_FLOAT_EQ(fade->GetComponent<Image>()->color.a, 1.0f);
    host.TouchDown({1.5f, 2.0f, 0});
    // The pointer state is read while the finger is still down. The release and the frame after it
    // come only once the check is done.
    host.Step();
    EXPECT_TRUE(host.world().input().IsPointerOverUI()) << "a touch on the covered field lands on the screen";
    host.TouchUp({1.5f, 2.0f, 0});
    host.Step();
}

// Takes a text from the pool, fades it out, returns it and takes it again. A text that kept its
// last colour would come back invisible.
TEST_F(ScreenServicesTest, APooledGoldTextComesOutOpaqueWhiteAfterItFaded) {
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    ASSERT_NE(hub, nullptr);
    for (const char* pool : {"Prefab_Text_Click", "Prefab_Text_AutoClick"}) {
        SCOPED_TRACE(pool);
        GameObject* text = hub->GetObjectFromPool(pool, {0, 0, 0}, Quaternion::Identity());
        ASSERT_NE(text, nullptr);
        auto* label = text->GetComponent<TextLabel>();
        EXPECT_EQ(label->color, Color::White());
        Tween::FadeTo(*label, 0.0f, 0.2f);
        // The fade takes 0.2 seconds, so it is over here. The alpha check that follows makes sure
        // the colour really was spoiled before the text goes back.
        host.RunFor(0.3);
        ASSERT_FLOAT_EQ(label->color.a, 0.0f);
        hub->ReturnObjectToPool(text);
        GameObject* again = hub->GetObjectFromPool(pool, {0, 0, 0}, Quaternion::Identity());
        // The pool holds two copies. Getting the same one matters, since the other was never faded
        // and would pass the colour check anyway.
        ASSERT_EQ(again, text) << "the same copy, handed out again";
        EXPECT_EQ(again->GetComponent<TextLabel>()->color, Color::White());
        hub->ReturnObjectToPool(again);
    }
}

TEST(DeveloperTools, TheFrameCounterSmoothsAndWritesMillisecondsAndFrames) {
    // The delta is shown in milliseconds with one decimal and its inverse in whole frames: 1/60 s
    // is 16.67 ms, written 16.7, and 60 fps. A zero delta gives 0 fps and no division by zero.
    EXPECT_EQ(FrameCounter::FormatText(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FrameCounter::FormatText(0.025f), "25.0 ms (40 fps)");
    EXPECT_EQ(FrameCounter::FormatText(0.0f), "0.0 ms (0 fps)");

    HeadlessHost host;
    auto* counter = host.world().CreateObject("FrameCounter")->AddComponent<FrameCounter>();
    // Each frame moves the average a tenth of the way, so after 120 frames only about three
    // millionths of the starting difference is left and the text is stable.
    host.Step(120);
    EXPECT_NEAR(counter->deltaTime, 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(counter->label()->text, "16.7 ms (60 fps)");
    EXPECT_EQ(counter->label()->color, Color(0, 0, 0.5f, 1));
    // The camera shows 10 world units over 960 pixels, so 19 pixels are about 0.198 units.
    const Camera& camera = host.world().camera();
    // Screen height / 50 in whole pixels, in world units: 960 / 50 = 19 pixels.
    EXPECT_NEAR(counter->label()->fontSize, 19.0f * 10.0f / 960.0f, 1e-5f);
    // The label's object sits at the top left corner of the view.
    EXPECT_FLOAT_EQ(counter->transform().position().x, -camera.halfWidth());
    EXPECT_FLOAT_EQ(counter->transform().position().y, camera.halfHeight());
    // One slow frame moves the average a tenth of the way.
    host.world().Tick(0.1f);
    // With a 0.1 s frame the sum is 0.0167 + 0.0833 * 0.1, so the average rises to 0.025.
    EXPECT_NEAR(counter->deltaTime, 1.0f / 60.0f + (0.1f - 1.0f / 60.0f) * 0.1f, 1e-5f);
}

TEST(DeveloperTools, OneFingerDragsTheCamera) {
    HeadlessHost host;
    auto* drag = host.world().CreateObject("DragCamera")->AddComponent<DragCamera>();
    drag->Speed = 0.01f;
    host.Step();
    const Vector3 before = host.world().camera().position;
    host.TouchDown({0, 0, 0});
    // A frame with the finger down and still gives the drag a starting point before the first
    // move.
    host.Step();
    for (int i = 1; i <= 3; ++i) {
        // Each move gets its own frame, so the drag is seen as three steps of 0.5 by 0.25 and not
        // as one jump.
        host.TouchMove({0.5f * i, 0.25f * i, 0});
        host.Step();
    }
    host.TouchUp({1.5f, 0.75f, 0});
    host.Step();
    const Vector3 after = host.world().camera().position;
    EXPECT_LT(after.x, before.x) << "dragging right moves the view left over the field";
    EXPECT_LT(after.y, before.y);
    // The drag may move the view only in its plane. A changed depth would alter the camera's
    // distance to the field.
    EXPECT_FLOAT_EQ(after.z, before.z);
}

}  // namespace
}  // namespace nc
