// The window stack on its own: ranks order the back key, equal ranks keep their registration
// order, unranked windows neither count nor close, and a name registers once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/WindowStack.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"

namespace nc {
namespace {

// Runs a WindowStack against real objects in a headless host's world. Add creates an object and
// registers a window that shows it, hides it and notes its name in closed, so the tests can
// compare the order of closing with the order of registering. Windows are found either through a
// call or through the address of an owner's field, and both kinds are queried again after the
// objects change. The host is declared before the stack, so the objects outlive the calls that
// point at them.
struct WindowStackTest : ::testing::Test {
    HeadlessHost host;
    WindowStack stack;
    std::vector<std::string> closed;

    // The close call keeps this and the object by pointer, so a window made here must not be used
    // after the fixture is gone. A refused registration is reported as a failure but does not stop
    // the test.
    GameObject* Add(const char* name, int rank, bool closes = true) {
        GameObject* o = host.world().CreateObject(name);
        WindowStack::Window w{name, [o] { return o; }, [o] { o->SetActive(true); }, nullptr, rank};
        // With closes false the close call stays null, so the window is registered but has no way
        // to hide its object.
        if (closes)
            w.close = [this, o] {
                closed.push_back(o->name());
                o->SetActive(false);
            };
        EXPECT_TRUE(stack.Register(std::move(w)));
        return o;
    }
};

TEST_F(WindowStackTest, TheBackKeyClosesOneWindowAPressByRankThenRegistrationOrder) {
    GameObject* late = Add("Late", 300);
    GameObject* first = Add("First", 100);
    GameObject* tieA = Add("TieA", 200);
    GameObject* tieB = Add("TieB", 200);
    GameObject* panel = Add("Panel", WindowStack::kNoBackKey);
    std::vector<std::string> names;
    // The list itself is already sorted: ranks 300, 100, 200, 200 and unranked go in, and 100,
    // 200, 200, 300 and unranked come out.
    for (const auto& w : stack.windows()) names.push_back(w.name);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "TieA", "TieB", "Late", "Panel"}));

    // Four presses for four ranked windows, and each press must hide exactly one, or the order in
    // closed would come out short or long.
    for (int press = 0; press < 4; ++press) EXPECT_TRUE(stack.CloseFirstOnBackKey());
    EXPECT_EQ(closed, (std::vector<std::string>{"First", "TieA", "TieB", "Late"}));
    EXPECT_FALSE(stack.CloseFirstOnBackKey()) << "nothing ranked is left open";
    EXPECT_TRUE(panel->activeSelf());
    for (GameObject* o : {late, first, tieA, tieB}) EXPECT_FALSE(o->activeSelf());
}

TEST_F(WindowStackTest, IsNoWindowFollowsTheRankedWindowsOnly) {
    GameObject* box = Add("Box", 10);
    GameObject* panel = Add("Panel", WindowStack::kNoBackKey);
    EXPECT_FALSE(stack.IsNoWindow());
    box->SetActive(false);
    EXPECT_TRUE(stack.IsNoWindow()) << "the unranked panel is shown and does not count";
    // Open runs the window's own open call, which activates the box again, so the answer turns
    // back without a new registration.
    EXPECT_TRUE(stack.Open("Box"));
    EXPECT_FALSE(stack.IsNoWindow());
    EXPECT_TRUE(stack.IsShown("Box"));
    EXPECT_TRUE(stack.Close("Box"));
    EXPECT_TRUE(stack.IsNoWindow());
    panel->SetActive(false);
    EXPECT_TRUE(stack.IsNoWindow());
}

TEST_F(WindowStackTest, AWindowNotYetInTheSceneCountsAsClosed) {
    // The call holds this local by reference, which lets a window be registered before its object
    // exists; the stack outlives the local and must not be asked after the body ends.
    GameObject* later = nullptr;
    ASSERT_TRUE(stack.Register({"Later", [&later] { return later; }, nullptr, nullptr, 5}));
    EXPECT_TRUE(stack.IsNoWindow());
    EXPECT_FALSE(stack.CloseFirstOnBackKey());
    EXPECT_FALSE(stack.Open("Later")) << "it has no open call";
    later = host.world().CreateObject("Later");
    EXPECT_FALSE(stack.IsNoWindow()) << "asked each time, so it counts once it exists";
    EXPECT_TRUE(stack.CloseFirstOnBackKey()) << "the key is used even without a close call (logged)";
}

// Windows read from their owner's field and windows asked through a call count alike, each
// read afresh, whichever kind was registered first.
TEST_F(WindowStackTest, AWindowKeptInAFieldIsReadFromTheFieldEachTime) {
    GameObject* asked = Add("Asked", 20);
    GameObject* kept = nullptr;
    GameObject* keptPanel = host.world().CreateObject("KeptPanel");
    // The last member is the address of the field, not its present value, so kept can be filled
    // later and still be seen.
    ASSERT_TRUE(stack.Register({"Kept", nullptr, nullptr, nullptr, 10, &kept}));
    ASSERT_TRUE(
        stack.Register({"KeptPanel", nullptr, nullptr, nullptr, WindowStack::kNoBackKey, &keptPanel}));
    EXPECT_FALSE(stack.Register({"KeptNowhere", nullptr, nullptr, nullptr, 30, nullptr}));
    GameObject* late = Add("Late", 40);
    // With ranks 20 and 40 hidden, only the field window of rank 10 can change the answer below.
    asked->SetActive(false);
    late->SetActive(false);
    EXPECT_TRUE(stack.IsNoWindow()) << "the field is still empty; the unranked panel does not count";

    kept = host.world().CreateObject("Kept");
    EXPECT_FALSE(stack.IsNoWindow()) << "the field is read when asked";
    EXPECT_TRUE(stack.IsShown("Kept"));
    EXPECT_TRUE(stack.CloseFirstOnBackKey()) << "the kept window ranks first (logged: no close call)";

    // Each window in turn is the only active one, so a lookup that skipped one kind, or kept an
    // earlier answer, would fail for at least one of the three.
    for (GameObject* shown : {kept, asked, late}) {
        SCOPED_TRACE(shown->name());
        for (GameObject* o : {kept, asked, late}) o->SetActive(o == shown);
        EXPECT_FALSE(stack.IsNoWindow());
        shown->SetActive(false);
        EXPECT_TRUE(stack.IsNoWindow());
    }
}

TEST_F(WindowStackTest, ANameRegistersOnceAndAWindowNeedsAnObjectToAsk) {
    Add("Shop", 10);
    // The same name is refused even with another call and rank, and the size check below shows
    // that neither refusal left an entry behind.
    EXPECT_FALSE(
        stack.Register({"Shop", [] { return static_cast<GameObject*>(nullptr); }, nullptr, nullptr, 20}));
    EXPECT_FALSE(stack.Register({"Blank", nullptr, nullptr, nullptr, 30}));
    EXPECT_EQ(stack.windows().size(), 1u);
    EXPECT_FALSE(stack.Close("Unknown"));
}

TEST_F(WindowStackTest, ACopyStartsEmpty) {
    Add("Shop", 10);
    WindowStack copy = stack;
    EXPECT_TRUE(copy.empty()) << "the calls belong to the owner that registered them";
}

}  // namespace
}  // namespace nc
