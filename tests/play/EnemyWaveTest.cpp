// The enemy waves through the real main scene: how many enemies a wave sends and of which kinds,
// when the next wave comes, and what a tap, the far edge and the pool do to one enemy.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "field/NPCManager.h"
#include "field/Npc.h"
#include "field/ProgressBar.h"
#include "flow/UIManager.h"
#include "platform/Animator.h"
#include "platform/HeadlessHost.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "services/PoolObject.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"
#include "support/SceneProbes.h"

namespace nc {
namespace {

using Stored = std::vector<std::pair<const char*, int>>;

// The enemy-interval skill at this level makes the scene's pause between waves zero.
constexpr int kNoPauseSkillLevel = 27;

// The main scene with its wave manager, and what tests read off its enemies.
struct EnemyGame {
    HeadlessHost host;
    NPCManager* manager = nullptr;
    std::vector<GameObject*> found;

    void Start(const Stored& ints = {}) {
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        ASSERT_TRUE(OpenMainScene(host));
        manager = host.Get<NPCManager>("NPC Manager");
        ASSERT_NE(manager, nullptr);
    }
    std::vector<Npc*> Enemies() {
        host.world().FindGameObjectsWithTag(Npc::kTag, found);
        std::vector<Npc*> out;
        for (GameObject* o : found)
            if (Npc* npc = o->GetComponent<Npc>()) out.push_back(npc);
        return out;
    }
    // The first enemy out, within the time given.
    Npc* NextEnemy(double seconds) {
        Npc* npc = nullptr;
        host.RunUntil(
            [&] {
                std::vector<Npc*> out = Enemies();
                npc = out.empty() ? nullptr : out[0];
                return npc != nullptr;
            },
            seconds);
        return npc;
    }
    // A point on the enemy's body: its position is where its feet touch the lane.
    static Vector3 BodyOf(const Npc& npc) { return npc.transform().position() + Vector3{0, 0.3f, 0}; }
    int Kind(const Npc& npc) const {
        const std::string& pool = npc.gameObject().GetComponent<PoolObject>()->poolName;
        for (size_t k = 0; k < manager->_objectPoolName_NPC.size(); ++k)
            if (manager->_objectPoolName_NPC[k] == pool) return static_cast<int>(k);
        return -1;
    }
};

struct EnemyScene : ::testing::Test, EnemyGame {};

// --- wave sizes and kinds ------------------------------------------------------------------

TEST(EnemyWaves, EachWaveHoldsTheEnemiesAndKindsItsChestsAndRebirthsAllow) {
    struct Case {
        const char* name;
        Stored stored;
        int T, V, R, most, minID, maxID;
    };
    const Case cases[] = {
        {"no chest above level 0 and no rebirth", {{"Chest_Level0", 0}}, 1, 1, 0, 1, 0, 1},
        {"T = 41: 2.501 is nearest to 3", {{"Chest_Level0", 390}}, 41, 4, 0, 3, 0, 3},
        {"3 rebirths at V = 4", {{"Chest_Level0", 390}, {"TotalRebirthCount", 3}}, 41, 4, 4, 7, 0, 3},
        {"12 rebirths at V = 1", {{"Chest_Level0", 0}, {"TotalRebirthCount", 12}}, 1, 1, 16, 17, 0, 1},
        {"12 rebirths at V = 8",
         {{"Chest_Level0", 399}, {"Chest_Level1", 399}, {"Chest_Level2", 330}, {"TotalRebirthCount", 12}},
         115,
         8,
         5,
         10,
         4,
         7},
    };
    constexpr int kWaves = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EnemyGame scene;
        scene.Start(c.stored);
        if (::testing::Test::HasFatalFailure()) return;
        scene.host.store().SetInt("Skill_Level_07", kNoPauseSkillLevel);
        Random::InitState(11);

        // Every hand-out of an enemy, counted in the wave whose sizing came last before it.
        std::set<std::pair<GameObject*, uint32_t>> seen;
        std::vector<int> perWave;
        const auto sized = [&] { return log.Count(LogLevel::Info, {"[NPCManager] NPC maxNum = "}); };
        const bool done = scene.host.RunUntil(
            [&] {
                while (static_cast<int>(perWave.size()) < sized()) perWave.push_back(0);
                for (Npc* npc : scene.Enemies()) {
                    if (!seen.insert({&npc->gameObject(), npc->gameObject().poolSerial()}).second) continue;
                    ++perWave.back();
                    const int kind = scene.Kind(*npc);
                    EXPECT_GE(kind, c.minID);
                    EXPECT_LE(kind, c.maxID);
                }
                return static_cast<int>(perWave.size()) > kWaves;
            },
            600);
        ASSERT_TRUE(done);
        perWave.pop_back();  // the wave that has only begun
        for (int n : perWave) {
            EXPECT_GE(n, c.V / 8 + 1);
            EXPECT_LE(n, c.most);
        }
        const auto blue = [](const char* what, int value) {
            return "<color=blue>[NPCManager] " + std::string(what) + " = </color>" + std::to_string(value);
        };
        EXPECT_TRUE(log.HasInfo(blue("totalChestLv", c.T)));
        EXPECT_TRUE(log.HasInfo(blue("waveLevel", c.V)));
        EXPECT_TRUE(log.HasInfo(blue("Rebirth_Add", c.R)));
        EXPECT_TRUE(log.HasInfo(blue("NPC maxNum", c.most)));
    }
}

TEST_F(EnemyScene, TheNextWaveIsSizedOnlyOnceTheFieldIsClearAndAtOnceWithNoPause) {
    LogCapture log;
    Start();
    // With a base of 3 s, skill level 1 leaves no pause at all: the polling second alone
    // separates the waves.
    manager->_spawnDelay = 3;
    host.store().SetInt("Skill_Level_07", 1);
    EXPECT_FLOAT_EQ(manager->WavePause(), 0.0f);
    const auto sized = [&] { return log.Count(LogLevel::Info, {"[NPCManager] totalChestLv = "}); };

    ASSERT_NE(NextEnemy(30), nullptr);
    for (int wave = 0; wave < 3; ++wave) {
        SCOPED_TRACE(wave);
        const int before = sized();
        // Out until the last of the wave is back in its pool; no new wave meanwhile.
        ASSERT_TRUE(host.RunUntil([&] { return Enemies().empty(); }, 60));
        EXPECT_EQ(sized(), before);
        const double clearAt = host.world().clock().TimeSeconds();
        ASSERT_TRUE(host.RunUntil([&] { return sized() > before; }, 5));
        EXPECT_EQ(Enemies().size(), 1u) << "the new wave sends its first enemy as it is sized";
        // The field is looked at once a second, so the sizing comes within a second of the
        // clearing (and the wait of 0 s takes one frame more).
        EXPECT_LE(host.world().clock().TimeSeconds() - clearAt, 1.0 + 2 * host.stepSeconds());
    }
}

// --- one enemy -----------------------------------------------------------------------------

TEST_F(EnemyScene, ThreeTapsDownAThreePointEnemyAndTapsWhileItFallsDoNothing) {
    Start({{"Skill_Level_07", kNoPauseSkillLevel}});
    Npc* npc = NextEnemy(30);
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->_maxHp, 3.0f) << "the first kinds fall in three taps";
    ASSERT_EQ(npc->_touchDamage, 1.0f);
    const int kills = GameRecord::Instance().Total_Npc_Kill();
    GameObject& gage = npc->transform().Find("ProgressBar/gage")->gameObject();

    const float shown[] = {2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
    for (float value : shown) {
        host.Tap(BodyOf(*npc));
        EXPECT_NEAR(npc->_progressBar->GetValue(), value, 1e-6f);
        EXPECT_NEAR(gage.transform().localScale().x, value, 1e-6f);
    }
    EXPECT_EQ(npc->_hp, 0.0f);
    EXPECT_EQ(npc->state, Npc::kStateFinished);
    EXPECT_EQ(GameRecord::Instance().Total_Npc_Kill(), kills + 1);
    auto* animator = npc->gameObject().GetComponent<Animator>();
    host.Step();
    EXPECT_TRUE(animator->IsInState("Die"));

    // Its last half second on the field: taps neither hurt it nor count a second kill.
    const size_t hits = test::HandedOut("Damage_Effect_01");
    host.Tap(BodyOf(*npc));
    EXPECT_EQ(npc->_hp, 0.0f);
    EXPECT_EQ(test::HandedOut("Damage_Effect_01"), hits);
    EXPECT_EQ(GameRecord::Instance().Total_Npc_Kill(), kills + 1);
    EXPECT_TRUE(npc->gameObject().activeSelf());
    host.RunFor(0.5);
    EXPECT_FALSE(npc->gameObject().activeSelf()) << "back in its pool half a second after it fell";
}

TEST_F(EnemyScene, APressThroughAnOpenWindowDoesNothing) {
    Start({{"Skill_Level_07", kNoPauseSkillLevel}});
    Npc* npc = NextEnemy(30);
    ASSERT_NE(npc, nullptr);
    // Wait until it is on the screen, under the window.
    auto* ui = host.Get<UIManager>("UI Manager");
    ui->OnButton_Upgrade();
    host.RunFor(0.6);  // slid in
    ASSERT_FALSE(ui->IsNoWindow());
    ASSERT_TRUE(host.RunUntil([&] { return std::fabs(npc->transform().position().x) < 1.5f; }, 10));
    host.Tap(BodyOf(*npc));
    EXPECT_EQ(npc->_hp, npc->_maxHp);
    EXPECT_EQ(npc->state, Npc::kStateWalking);
    EXPECT_FLOAT_EQ(npc->_progressBar->GetValue(), 1.0f);
}

TEST_F(EnemyScene, AnEnemyAtTheFarEdgeGoesBackHalfASecondLaterWithNoKill) {
    Start({{"Skill_Level_07", kNoPauseSkillLevel}});
    Npc* npc = NextEnemy(30);
    ASSERT_NE(npc, nullptr);
    const int kills = GameRecord::Instance().Total_Npc_Kill();
    const float target = npc->targetPosX;
    EXPECT_FLOAT_EQ(target, npc->spawnDir == 1 ? 4.51f : -4.79f);
    ASSERT_TRUE(host.RunUntil([&] { return npc->state == Npc::kStateFinished; }, 20));
    EXPECT_FLOAT_EQ(npc->transform().position().x, target);
    const float y = npc->transform().position().y;
    host.RunFor(0.4);
    EXPECT_TRUE(npc->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(npc->transform().position().x, target) << "a finished enemy stands still";
    EXPECT_FLOAT_EQ(npc->transform().position().y, y);
    host.RunFor(0.15);
    EXPECT_FALSE(npc->gameObject().activeSelf());
    EXPECT_EQ(GameRecord::Instance().Total_Npc_Kill(), kills);
}

TEST_F(EnemyScene, AnEnemyTakenAgainFromItsPoolStartsAfresh) {
    Start({{"Skill_Level_07", kNoPauseSkillLevel}});
    Npc* npc = NextEnemy(30);
    ASSERT_NE(npc, nullptr);
    GameObject& enemy = npc->gameObject();
    auto* animator = npc->gameObject().GetComponent<Animator>();
    host.Tap(BodyOf(*npc));
    host.Tap(BodyOf(*npc));
    host.Tap(BodyOf(*npc));
    ASSERT_EQ(npc->state, Npc::kStateFinished);
    host.Step();
    ASSERT_TRUE(animator->IsInState("Die"));
    const uint32_t fell = enemy.poolSerial();

    // The same copy comes out again (its pool hands out the last one back first).
    ASSERT_TRUE(host.RunUntil([&] { return enemy.activeSelf() && enemy.poolSerial() != fell; }, 120));
    host.Step();
    EXPECT_EQ(npc->state, Npc::kStateWalking);
    EXPECT_EQ(npc->_hp, npc->_maxHp);
    EXPECT_FLOAT_EQ(npc->_progressBar->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(enemy.transform().Find("ProgressBar/gage")->localScale().x, 1.0f);
    EXPECT_TRUE(animator->IsInState("Walk"));
    const Vector3 p = enemy.transform().position();
    EXPECT_TRUE(p.x < -4.0f || p.x > 4.0f) << "it enters at an edge again, at " << p.x;
}

TEST_F(EnemyScene, LowerEnemiesDrawInFrontWithTheirBarsOverThem) {
    Start({{"Chest_Level0", 399}, {"Chest_Level1", 399}, {"Skill_Level_07", kNoPauseSkillLevel}});
    ASSERT_TRUE(host.RunUntil([&] { return Enemies().size() >= 3; }, 60));
    std::vector<std::pair<float, int>> orders;
    for (Npc* npc : Enemies()) {
        const Transform& t = npc->transform();
        const int order = t.Find(Npc::kBodyName)->gameObject().GetComponent<SpriteRenderer>()->sortingOrder;
        EXPECT_EQ(order, Npc::SortingOrderAt(npc->randomPosY - 1.51f));
        EXPECT_EQ(t.Find("ProgressBar")->gameObject().GetComponent<SpriteRenderer>()->sortingOrder,
                  order + 1);
        EXPECT_EQ(t.Find("ProgressBar/gage/Fill")->gameObject().GetComponent<SpriteRenderer>()->sortingOrder,
                  order + 2);
        orders.push_back({t.position().y, order});
    }
    for (const auto& a : orders)
        for (const auto& b : orders) {
            if (a.first < b.first - 0.02f) {
                EXPECT_GT(a.second, b.second);
            }
        }
}

// Enemies walking, spawning and going back to their pools cost no allocation in the frames
// between the scene's timed refreshes; a wave's sizing (its log lines) may.
TEST_F(EnemyScene, WalkingEnemiesAllocateNothingFrameByFrame) {
    Start({{"Skill_Level_07", kNoPauseSkillLevel}});
    host.RunFor(60);  // the pools and caches have filled
    constexpr int kFrames = 600;
    int allocating = 0, withEnemies = 0;
    for (int i = 0; i < kFrames; ++i) {
        const size_t before = test::AllocationCount();
        host.Step(1);
        if (test::AllocationCount() != before) ++allocating;
        withEnemies += Enemies().empty() ? 0 : 1;
    }
    EXPECT_GT(withEnemies, kFrames / 2);
    const int idleTicks = kFrames / 60 + 1, dotPolls = kFrames / 30 + 1;
    EXPECT_LE(allocating, idleTicks + dotPolls + 2) << "the refreshes and at most two wave sizings";
}

}  // namespace
}  // namespace nc
