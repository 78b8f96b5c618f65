/*
 * Sends touches, keys and typed text through a HeadlessHost and checks what the input system
 * reports and which object hears of it. The pads on chests and buttons write their notifications
 * into the fixture's one log, so a test compares that log with the order it expects. Queued input
 * takes effect when the host steps a frame; Tap needs no Step after it. Chests are hit through a
 * collider and buttons through a UIRect, which is tried first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/HeadlessHost.h"
#include "platform/UIRect.h"

namespace nc {
namespace {

struct Pad : ComponentOf<Pad> {
    // Not owned. It must be set before the first event, since the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { log->push_back(name + ":down"); }
    // The two words tell a small movement of the finger from a real drag.
    void OnDrag(const PointerEvent& e) override { log->push_back(name + (e.dragged ? ":drag" : ":move")); }
    void OnPointerUp(const PointerEvent&) override { log->push_back(name + ":up"); }
    void OnPointerClick(const PointerEvent&) override { log->push_back(name + ":click"); }
    void OnPointerExit(const PointerEvent&) override { log->push_back(name + ":exit"); }
};

struct InputFixture : ::testing::Test {
    // Declared before the host and so destroyed after it, because the pads in the host's world
    // point here.
    std::vector<std::string> log;
    HeadlessHost host;
    World& world() { return host.world(); }

    GameObject* MakeChest(const std::string& name, Vector3 at) {
        GameObject* o = world().CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider2D>()->size = {1, 1};
        auto* p = o->AddComponent<Pad>();
        p->log = &log;
        p->name = name;
        return o;
    }
    // Without a parent the object is top level. Siblings are drawn in the order they are made, so
    // a later button lies over an earlier one.
    GameObject* MakeButton(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        GameObject* o = world().CreateObject(name, parent);
        o->transform().SetPosition(at);
        o->AddComponent<UIRect>()->size = {2, 1};
        auto* p = o->AddComponent<Pad>();
        p->log = &log;
        p->name = name;
        return o;
    }
};

TEST_F(InputFixture, TapOnAColliderSendsDownUpAndClick) {
    MakeChest("chest", {1, 1, 0});
    // The point is 0.2 and 0.1 off the chest's centre, inside its half unit each way.
    host.Tap({1.2f, 0.9f, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"chest:down", "chest:up", "chest:click"}));
}

TEST_F(InputFixture, PressAndReleaseQueuedTogetherSpanTwoFrames) {
    MakeChest("chest", {0, 0, 0});
    host.TouchDown({0, 0, 0});
    host.TouchUp({0, 0, 0});
    // The first frame takes only the press and leaves the release queued, so code that polls once
    // a frame sees both.
    host.Step();
    EXPECT_TRUE(world().input().GetMouseButtonDown(0));
    EXPECT_FALSE(world().input().GetMouseButtonUp(0));
    EXPECT_EQ(world().input().touchCount(), 1);
    EXPECT_EQ(world().input().GetTouch(0).phase, TouchPhase::Began);
    host.Step();
    EXPECT_TRUE(world().input().GetMouseButtonUp(0));
    EXPECT_EQ(world().input().GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed in the frame that ends it and is gone in the next.
    host.Step();
    EXPECT_EQ(world().input().touchCount(), 0);
    EXPECT_FALSE(world().input().GetMouseButton(0));
}

TEST_F(InputFixture, InterfaceElementsTakeTouchesBeforeTheFieldAndReportOverUI) {
    MakeChest("chest", {0, 0, 0});
    MakeButton("button", {0, 0, 0});
    host.TouchDown({0, 0, 0});
    host.Step();
    EXPECT_TRUE(world().input().IsPointerOverUI());
    host.TouchUp({0, 0, 0});
    host.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:click"}));

    log.clear();
    host.TouchDown({0, 3, 0});  // over nothing
    host.Step();
    EXPECT_FALSE(world().input().IsPointerOverUI());
    EXPECT_TRUE(log.empty());
}

TEST_F(InputFixture, TheElementDrawnLastWins) {
    GameObject* under = MakeButton("under", {0, 0, 0});
    MakeButton("over", {0, 0, 0});
    host.Tap({0, 0, 0});
    EXPECT_EQ(log.front(), "over:down");
    log.clear();
    // Only the drawing order changes here, so the winner changes with it.
    under->transform().SetAsLastSibling();
    host.Tap({0, 0, 0});
    EXPECT_EQ(log.front(), "under:down");
}

TEST_F(InputFixture, ATouchGoesToTheNearestParentThatTakesPointers) {
    GameObject* button = MakeButton("button", {0, 0, 0});
    GameObject* icon = world().CreateObject("icon", button);
    icon->AddComponent<UIRect>()->size = {0.5f, 0.5f};  // drawn over the button, takes no events
    // The icon is hit first but has no Pad, so the event climbs to its parent.
    host.Tap({0, 0, 0});
    EXPECT_EQ(log.front(), "button:down");
}

TEST_F(InputFixture, DragOffTheTargetSendsExitAndNoClick) {
    MakeButton("button", {0, 0, 0});
    host.TouchDown({0, 0, 0});
    host.Step();
    // A move of 0.05 is too short to count as a drag, so the pad logs a move.
    host.TouchMove({0.05f, 0, 0});
    host.Step();
    // This is a drag and also leaves the button, whose half height is 0.5. The pressed pad still
    // gets the drag, the exit and later the up, but no click.
    host.TouchMove({0, 3, 0});
    host.Step();
    host.TouchUp({0, 3, 0});
    host.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:move", "button:drag", "button:exit",
                                             "button:up"}));
}

TEST_F(InputFixture, BlockingGroupLetsTouchesThrough) {
    GameObject* panel = world().CreateObject("panel");
    MakeButton("button", {0, 0, 0}, panel);
    MakeChest("chest", {0, 0, 0});
    // The group sits on the parent, yet it takes the button below it out of the hit test.
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    host.Tap({0, 0, 0});
    EXPECT_EQ(log.front(), "chest:down");
}

TEST_F(InputFixture, OnlyEnabledRectanglesOnActiveObjectsTakeTouches) {
    MakeChest("chest", {0, 0, 0});
    GameObject* button = MakeButton("button", {0, 0, 0});
    UIRect* rect = button->GetComponent<UIRect>();
    // Gives an empty string when nothing was hit, so a miss shows as a mismatch instead of calling
    // front() on an empty log.
    auto firstDown = [&] {
        log.clear();
        host.Tap({0, 0, 0});
        return log.empty() ? std::string() : log.front();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    // The rows share one button and each switch is undone by the row after it, so their order
    // matters.
    const Case cases[] = {
        {"the rectangle switched off", [&] { rect->SetEnabled(false); }, "chest:down"},
        {"switched on again", [&] { rect->SetEnabled(true); }, "button:down"},
        {"its object hidden", [&] { button->SetActive(false); }, "chest:down"},
        {"shown again", [&] { button->SetActive(true); }, "button:down"},
        {"no longer a touch target", [&] { rect->raycastTarget = false; }, "chest:down"},
        {"a target again", [&] { rect->raycastTarget = true; }, "button:down"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(firstDown(), c.expected) << c.what;
    }

    // A copy of a live button is listed on its own, and leaves the list when destroyed.
    const size_t listed = world().input().rectCount();
    GameObject* copy = world().Instantiate(*button);
    EXPECT_EQ(world().input().rectCount(), listed + 1);
    EXPECT_EQ(firstDown(), "button:down") << "the copy is drawn last and has the same pad";
    world().Destroy(copy);
    // The rectangle leaves the list at once, with no frame in between.
    EXPECT_EQ(world().input().rectCount(), listed);
    rect->SetEnabled(false);
    EXPECT_EQ(firstDown(), "chest:down") << "nothing of the copy is left under the finger";
}

TEST_F(InputFixture, NestedRectanglesFollowDrawingOrderAndClipping) {
    // Drawing goes depth first: a, inA, deepInA, b, inB. The last one drawn under the finger is
    // hit.
    GameObject* a = MakeButton("a", {0, 0, 0});
    GameObject* inA = MakeButton("inA", {0, 0, 0}, a);
    MakeButton("deepInA", {0, 0, 0}, inA);
    GameObject* b = MakeButton("b", {0, 0, 0});
    GameObject* inB = MakeButton("inB", {0, 0, 0}, b);
    auto firstDown = [&] {
        log.clear();
        // The buttons reach to x = 1, so 0.8 is inside all of them until inA is cut to a half
        // width of 0.5.
        host.Tap({0.8f, 0, 0});
        return log.empty() ? std::string() : log.front();
    };
    EXPECT_EQ(firstDown(), "inB:down") << "the later top-level object's child is drawn last";
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(firstDown(), "deepInA:down") << "now the first object's deepest child is last";
    inA->GetComponent<UIRect>()->clipChildren = true;
    inA->GetComponent<UIRect>()->size = {1, 1};  // clips away x = 0.8
    EXPECT_EQ(firstDown(), "a:down") << "the clipped rectangle and what it clips take nothing there";
    // inA clips only what is under it, so inB as its sibling can still be hit at 0.8.
    inB->transform().SetParent(&a->transform());
    EXPECT_EQ(firstDown(), "inB:down") << "moved under the first object, after its other child";
}

TEST_F(InputFixture, DestroyedTargetGetsNoMoreNotifications) {
    GameObject* chest = MakeChest("chest", {0, 0, 0});
    host.TouchDown({0, 0, 0});
    host.Step();
    // The target goes between press and release, so the release must not reach it.
    world().Destroy(chest);
    host.TouchUp({0, 0, 0});
    host.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"chest:down"}));
}

TEST_F(InputFixture, BackKeyIsDownForOneFrame) {
    host.PressBack();
    host.Step();
    EXPECT_TRUE(world().input().GetKeyDown(KeyCode::Escape));
    host.Step();
    EXPECT_FALSE(world().input().GetKeyDown(KeyCode::Escape));
}

TEST_F(InputFixture, TypedTextArrivesWholeInTheNextFrameOnly) {
    world().input().QueueText("Ha");
    // Both pieces are queued before one frame and must be joined in order, with the multi-byte é
    // intact.
    world().input().QueueText("nsé");
    host.Step();
    EXPECT_EQ(world().input().typedText(), "Hansé");
    host.Step();
    EXPECT_EQ(world().input().typedText(), "");
}

TEST_F(InputFixture, ScreenAndWorldPointsRoundTripThroughTheCamera) {
    Camera& cam = world().camera();
    // The screen is 540 by 960 pixels with y going up, and the view is 10 units high. The middle
    // is the world's origin, the top is y = 5 and the right edge is x = 5 * 9 / 16 = 2.8125.
    EXPECT_NEAR(cam.ScreenToWorldPoint({270, 480}).x, 0, 1e-5);
    EXPECT_NEAR(cam.ScreenToWorldPoint({270, 960}).y, 5, 1e-5);
    EXPECT_NEAR(cam.ScreenToWorldPoint({540, 480}).x, 5 * 9.0f / 16.0f, 1e-5);
    Vector2 s = cam.WorldToScreenPoint({1.5f, -2.0f, 0});
    Vector3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, 1.5f, 1e-4);
    EXPECT_NEAR(back.y, -2.0f, 1e-4);
}

}  // namespace
}  // namespace nc
