// The simulated player's presses by name (--press): a second apart, a known button opens its
// window, the back key closes it, and a name that presses nothing says so.
#include <gtest/gtest.h>

#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

TEST(SimulatedPress, ButtonsByNameOneASecondAndNamesThatPressNothingAreReported) {
    HeadlessHost host;
    LogCapture log;
    CommandLine flags;
    flags.extra["press"] = "Button_Shop,Button_Nowhere,back,Button_Blitz";
    ASSERT_TRUE(OpenMainScene(host, &flags));
    auto* ui = host.Get<UIManager>("UI Manager");
    ASSERT_NE(ui, nullptr);
    GameObject* blitz = host.world().Find("Button_Blitz");
    ASSERT_NE(blitz, nullptr);
    ASSERT_FALSE(blitz->GetComponent<Button>()->IsInteractable()) << "a fresh game's blitz gauge is empty";

    host.RunFor(1.1);
    EXPECT_NE(host.world().Find("Window_Shop"), nullptr) << "the first press opened the shop";
    host.RunFor(1.0);
    EXPECT_TRUE(log.HasWarning("[SimulatedPlayer] no button named 'Button_Nowhere' on screen to press"));
    host.RunFor(2.0);
    EXPECT_TRUE(ui->IsNoWindow()) << "the back key closed the shop";
    EXPECT_TRUE(log.HasWarning("[SimulatedPlayer] 'Button_Blitz' cannot be pressed now"));
}

}  // namespace
}  // namespace nc
