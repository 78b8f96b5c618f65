// The simulator's shopper and the guardians: unlocks bought as gold steps and a guardian that
// left brought back for gems, through the guardian window; and the report's guardian lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PrefKeys.h"
#include "devtools/GreedyBuyer.h"
#include "economy/Click.h"
#include "field/Guardian.h"
#include "field/GuardianManager.h"
#include "flow/UIManager.h"
#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "scenes/GameScenes.h"
#include "support/MainGame.h"

namespace nc {
namespace {

struct GuardianShopper : ::testing::Test {
    HeadlessHost host;
    GreedyBuyer* buyer = nullptr;

    // Fills the save before the scene opens. An ASSERT in here ends only this function, not the
    // test that called it.
    void Start(const char* gold, int gems, const std::vector<std::pair<std::string, int>>& ints = {}) {
        // With no adverts to be had, a guardian cannot be brought back by videos and has to be
        // paid for.
        host.adverts(AdNetwork::AdMob).fill = false;
        host.adverts(AdNetwork::VideoAds).fill = false;
        host.store().SetString(PrefKeys::Coin, gold);
        host.store().SetInt(PrefKeys::Gem, gems);
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        CommandLine flags;
        // This flag puts the simulated player into the scene, and the test itself never presses a
        // button.
        flags.extra["buy"] = "greedy";
        ASSERT_TRUE(OpenMainScene(host, &flags));
        buyer = host.Get<GreedyBuyer>("SimulatedPlayer");
        ASSERT_NE(buyer, nullptr);
    }
    GuardianManager& manager() { return *host.Get<GuardianManager>("GuardianManager"); }
};

TEST_F(GuardianShopper, UnlocksGuardiansWhenTheyAreTheCheapestGoldStep) {
    Start("200000000", 0);
    bool windowSeen = false;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            // The shopper closes the window again, so a single sighting during the wait is
            // remembered.
            windowSeen |= host.Get<UIManager>("UI Manager")->_guardianWindow->activeSelf();
            return host.store().GetInt("Guardian_Unlock2") == 1;
        },
        120.0));
    EXPECT_TRUE(windowSeen) << "it shops through the guardian window";
    EXPECT_EQ(host.store().GetInt("Guardian_Unlock0"), 1);
    EXPECT_EQ(host.store().GetInt("Guardian_Unlock1"), 1);
    EXPECT_NE(manager().Get_Guardian(2), nullptr) << "an unlocked guardian comes onto the field";
}

TEST_F(GuardianShopper, BringsBackAGuardianThatLeftWithGemsAndTheReportCountsIt) {
    // 35 gems: no gem skill (40), but guardian 5's fifteen minutes (30).
    Start("0", 35, {{"Guardian_Unlock5", 1}, {"Guardian_ShowTime2", 100}});
    ASSERT_TRUE(host.RunUntil([&] { return manager().Get_Guardian(5) != nullptr; }, 10.0));
    // Gives the shopper time to close the window after buying.
    host.RunFor(2.0);
    // 35 - 30 = 5 gems are left.
    EXPECT_EQ(host.Get<Click>("Click")->_gem, 5);
    EXPECT_FALSE(host.Get<UIManager>("UI Manager")->_guardianWindow->activeSelf()) << "closed again";
    nlohmann::json report;
    // No frame runs between filling the report and the comparisons, so the times must agree
    // exactly.
    FillReport(host.world(), report);
    // Guardian 2 came back from the save with its 100 seconds, and guardian 5 was bought.
    EXPECT_EQ(report["guardians_placed"], 2);
    EXPECT_EQ(report["guardian_time_left"],
              manager().Get_Guardian(5)->_showTime + manager().Get_Guardian(2)->_showTime);
    // Guardian 5 alone has at most 900 and guardian 2 at most 100, so only the sum of both can be
    // higher.
    EXPECT_GT(report["guardian_time_left"].get<int>(), 900);
}

}  // namespace
}  // namespace nc
