// The simulated player's taps on enemies (--tap-enemies): enemies placed on the real main field
// are pressed where they walk until they fall, and the report counts the kills and the drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameRecord.h"
#include "devtools/SimulatedPlayer.h"
#include "field/ItemGenerator.h"
#include "field/Npc.h"
#include "platform/HeadlessHost.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// An enemy of the lowest kind, walking in from an edge as a wave's would.
Npc* PlaceEnemy(World& world, int index) {
    GameObject* o = world.CreateObject("Npc_Test_" + std::to_string(index));
    o->SetTag("NPC");
    o->AddComponent<SpriteRenderer>()->size = {0.9f, 0.9f};
    o->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    auto* npc = o->AddComponent<Npc>();
    npc->_maxHp = 3;
    npc->_touchDamage = 1;
    npc->_itemID1 = 3;
    npc->_itemID2 = -1;
    return npc;
}

TEST(TapEnemies, EveryTapGoesToAWalkingEnemyUntilItFalls) {
    HeadlessHost host;
    CommandLine flags;
    flags.extra["taps-per-second"] = "10";
    flags.extra["tap-enemies"] = "1";
    ASSERT_TRUE(OpenMainScene(host, &flags));
    World& world = host.world();
    auto* player = host.Get<SimulatedPlayer>("SimulatedPlayer");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(host.Get<ItemGenerator>("Item Generator"), nullptr);

    std::vector<Npc*> enemies;
    for (int i = 0; i < 3; ++i) enemies.push_back(PlaceEnemy(world, i));
    const auto fallen = [&] {
        int n = 0;
        for (const Npc* e : enemies) n += e->state == Npc::kStateFinished && e->_hp <= 0;
        return n;
    };
    ASSERT_TRUE(host.RunUntil([&] { return fallen() == 3; }, 20)) << fallen() << " of 3 fell";
    EXPECT_GE(player->enemyTaps(), 9u);  // three taps each
    EXPECT_EQ(GameRecord::Instance().Total_Npc_Kill(), 3);

    nlohmann::json report;
    FillReport(world, report);
    EXPECT_EQ(report["npc_kills"], 3);
    const nlohmann::json& drops = report["drops"];
    ASSERT_TRUE(drops.is_object());
    const int dropped = drops["gold"].get<int>() + drops["gem"].get<int>() + drops["key"].get<int>() +
                        drops["item"].get<int>();
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(drops["item_full"], 0);
    EXPECT_EQ(drops["key"], 0) << "a fresh game has no magic keys yet";

    // With no enemy left walking, the taps go back to the field.
    const uint64_t enemyTaps = player->enemyTaps();
    const uint64_t taps = player->taps();
    host.RunFor(2);
    EXPECT_EQ(player->enemyTaps(), enemyTaps);
    EXPECT_GT(player->taps(), taps);
}

TEST(TapEnemies, TheShareMustLieBetweenZeroAndOne) {
    for (const char* bad : {"1.5", "-0.1", "half", ""}) {
        HeadlessHost host;
        RegisterGameScenes(host.world());
        CommandLine flags;
        flags.extra["tap-enemies"] = bad;
        std::string error;
        EXPECT_FALSE(ApplyGameCommandLine(host.world(), flags, error)) << bad;
        EXPECT_NE(error.find("--tap-enemies expects a number from 0 to 1"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace nc
