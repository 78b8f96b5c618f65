// The guardian on the field and its bullets, in a small headless world: targeting, the frozen
// countdown, the timer's texts, the drag bounds, a bullet whose enemy went back to its pool, and
// the area shell's blast.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "field/Bullet.h"
#include "field/Guardian.h"
#include "field/Npc.h"
#include "platform/Animator.h"
#include "platform/HeadlessHost.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "services/ObjectPoolHub.h"
#include "services/Pool.h"

namespace nc {
namespace {

// Builds a headless world with pools for two kinds of bullet and one enemy, then places guardians
// and enemies by hand and advances time through the host. The tests read results from outside: the
// guardian's target and countdown, the enemies' health, and how many bullets are out of their
// pool. Walking and spawning are switched off in the enemies, so an enemy's position changes only
// when a test moves it. The fixture has to list the pools before it activates the hub, and each
// pool name used later must match a name given there. The last two tests call static functions of
// the guardian and need no world.
constexpr float kEnemyHp = 100;

class GuardianFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = host.world();
        GameObject* container = w.CreateObject("Pool_World");
        GameObject* hubObject = w.CreateObject("ObjectPoolHub");
        // The hub is held inactive while its pool list is filled, so it first becomes active with
        // the whole list in place.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<ObjectPoolHub>();
        auto pool = [&](std::string_view name, GameObject* t, int size) {
            PoolInfo info;
            info.poolName = std::string(name);
            info.templateObject = t;
            info.poolSize = size;
            info.parentObject = container;
            hub->poolInfo.push_back(std::move(info));
        };
        for (const char* name : {"Guardian_Bullet_01", "Guardian_Bullet_02"}) {
            GameObject* t = w.CreateTemplate(name);
            // The bullet's trail is a child that the trail test looks up by this name, so the name
            // must stay in step with it.
            w.CreateObject("Tail", t);
            auto* bullet = t->AddComponent<Bullet>();
            bullet->_speed = kBulletSpeed;
            // Only the second bullet gets a blast radius; the first keeps the component's default
            // and serves as the single-target shot.
            if (std::string_view(name) == "Guardian_Bullet_02") bullet->_explosionRadius = kBlastRadius;
            pool(name, t, 4);
        }
        // With one copy in the pool, an enemy that is returned and taken again is the same object,
        // which the test of the recycled enemy depends on.
        pool("NPC_Pool", EnemyTemplate(w.CreateTemplate("NPC_00")), 1);
        hubObject->SetActive(true);
    }

    // Prepares a template for both the pooled enemy and the loose ones, so the two have the same
    // tag, collider radius and health.
    static GameObject* EnemyTemplate(GameObject* t) {
        t->SetTag("NPC");
        t->AddComponent<CircleCollider2D>()->radius = 0.3f;
        auto* npc = t->AddComponent<Npc>();
        npc->_maxHp = kEnemyHp;
        npc->_hp = kEnemyHp;
        // It stands where the test puts it: no walking, no spawning at an edge.
        npc->SetEnabled(false);
        return t;
    }

    // An enemy standing at a point, outside any pool.
    Npc* Enemy(std::string_view name, Vector3 at) {
        GameObject* o = host.world().Instantiate(*Template(), at, Quaternion::Identity());
        o->SetName(name);
        return o->GetComponent<Npc>();
    }
    // Created on first use and then shared, so a test that needs no loose enemy makes no extra
    // template.
    GameObject* Template() {
        if (!_enemyTemplate) _enemyTemplate = EnemyTemplate(host.world().CreateTemplate("NPC_T"));
        return _enemyTemplate;
    }

    // The rate is in shots per second: 1 resets the countdown to 1 s, 0.5 to 2 s. The show time of
    // 900 s is far longer than these tests run, so a guardian leaves only where a test shortens
    // it.
    Guardian* MakeGuardian(Vector3 at, float fireRate = 1, float range = 3) {
        GameObject* o = host.world().CreateObject("Guardian_0");
        o->SetTag("Guardian");
        o->transform().SetPosition(at);
        auto* g = o->AddComponent<Guardian>();
        g->_fireRate = fireRate;
        g->_range = range;
        g->_Atk = 7;
        g->_showTime = 900;
        return g;
    }

    // Counts the bullets lent out as the pool's size minus the copies left on its stack: size 4
    // with 3 available gives 1. A name the hub doesn't know makes at() throw, which fails the
    // test.
    size_t Bullets(const char* pool = "Guardian_Bullet_01") {
        const Pool& p = *hub->poolDictionary.at(pool);
        return static_cast<size_t>(p.poolSize) - p.availableObjStack.size();
    }

    static constexpr float kBulletSpeed = 6;
    static constexpr float kBlastRadius = 0.9f;
    HeadlessHost host;
    ObjectPoolHub* hub = nullptr;
    GameObject* _enemyTemplate = nullptr;
};

TEST_F(GuardianFieldTest, WithNoEnemyInRangeItHoldsFireAndItsCountdownThenShootsAtOnce) {
    Guardian* g = MakeGuardian({0, -1, 0});
    Npc* far = Enemy("NPC_far", {3.2f, -1, 0});  // 3.2 away, range 3
    // Two seconds span several target searches, so the empty result isn't just a search that
    // hadn't come round yet.
    host.RunFor(2.0);
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_FALSE(g->_target);
    EXPECT_EQ(g->_fireCountdown, 0.0f) << "the countdown waits without a target";

    far->transform().SetPosition({2.9f, -1, 0});
    // The next search (within 0.35 s) takes it, and the countdown had run out: a shot at once.
    host.RunUntil([&] { return static_cast<bool>(g->_target); }, Guardian::kTargetSeconds + 0.05);
    ASSERT_TRUE(g->_target);
    EXPECT_EQ(g->_target.Get(), &far->gameObject());
    host.Step();
    EXPECT_EQ(Bullets(), 1u) << "the first shot comes in the frame after the target is seen";
    // The bullet needs about 0.5 s for 2.9 units at speed 6, and the next shot is due after 1 s.
    // At 0.9 s the first has landed and the second hasn't left, so the pool is full again.
    host.RunFor(0.9);
    EXPECT_EQ(far->_hp, kEnemyHp - 7) << "one bullet of the guardian's attack, landed";
    EXPECT_EQ(Bullets(), 0u);
    // 0.9 + 0.15 = 1.05 s after the first shot, just past the 1 s interval, with the second bullet
    // still in flight.
    host.RunFor(0.15);
    EXPECT_EQ(Bullets(), 1u) << "the second shot a second after the first";
}

TEST_F(GuardianFieldTest, APartRunCountdownWaitsForTheNextTarget) {
    Guardian* g = MakeGuardian({0, -1, 0});
    // Starts in the middle of an interval, with half a second still to run; the enemy 5 units away
    // is outside the range of 3.
    g->_fireCountdown = 0.5f;
    Npc* e = Enemy("NPC_far", {5, -1, 0});
    host.RunFor(1.0);
    EXPECT_FLOAT_EQ(g->_fireCountdown, 0.5f);
    e->transform().SetPosition({1, -1, 0});
    host.RunUntil([&] { return static_cast<bool>(g->_target); }, 0.4);
    EXPECT_EQ(Bullets(), 0u);
    // 0.45 s falls just short of the remaining 0.5 s and the further 0.1 s goes just past it. Had
    // the countdown run during the idle second, a bullet would already be out here.
    host.RunFor(0.45);
    EXPECT_EQ(Bullets(), 0u);
    host.RunFor(0.1);
    EXPECT_EQ(Bullets(), 1u) << "the half second left runs out only while it has a target";
}

TEST_F(GuardianFieldTest, ItTargetsTheNearestEnemyAndLetsGoOfOneThatWalkedOut) {
    // At 0.01 shots a second the interval is 100 s, so shooting hardly disturbs the enemies while
    // targeting is checked.
    Guardian* g = MakeGuardian({0, -1, 0}, 0.01f);
    Npc* a = Enemy("NPC_a", {2, -1, 0});
    Npc* b = Enemy("NPC_b", {0, -2.5f, 0});
    host.RunFor(0.1);
    EXPECT_EQ(g->_target.Get(), &b->gameObject());
    // Moves b from 1.5 to 3.5 units away, beyond the range of 3, which leaves a at 2 units as the
    // only candidate.
    b->transform().SetPosition({0, -4.5f, 0});
    host.RunFor(Guardian::kTargetSeconds + 0.02);
    EXPECT_EQ(g->_target.Get(), &a->gameObject());
    a->gameObject().SetActive(false);
    host.RunFor(Guardian::kTargetSeconds + 0.02);
    EXPECT_FALSE(g->_target) << "the other one is out of range";
}

TEST_F(GuardianFieldTest, ABulletWhoseEnemyWentBackToItsPoolAndCameOutAgainHitsNothing) {
    GameObject* enemy = hub->GetObjectFromPool("NPC_Pool", {2.5f, -1, 0}, Quaternion::Identity());
    GameObject* bulletObject =
        hub->GetObjectFromPool("Guardian_Bullet_01", {0, -1, 0}, Quaternion::Identity());
    auto* bullet = bulletObject->GetComponent<Bullet>();
    bullet->_target = enemy;
    bullet->_damage = 5;
    host.Step(3);  // on its way: 0.3 of 2.5 units
    ASSERT_EQ(Bullets(), 1u);
    // The enemy falls and goes back; the next wave takes the same copy out, where the bullet is.
    hub->ReturnObjectToPool(enemy);
    // The enemy reappears right on the bullet, so a bullet that recognised its target only by the
    // object's address would hit it in the next step.
    GameObject* again =
        hub->GetObjectFromPool("NPC_Pool", bulletObject->transform().position(), Quaternion::Identity());
    ASSERT_EQ(again, enemy) << "the pool lends out the same copy";
    host.Step();
    EXPECT_EQ(Bullets(), 0u) << "the bullet went back at once";
    EXPECT_EQ(again->GetComponent<Npc>()->_hp, kEnemyHp) << "the new enemy took no harm";
}

TEST_F(GuardianFieldTest, AnAreaShellHitsEveryEnemyWithinItsBlastAndNothingElse) {
    Npc* target = Enemy("NPC_target", {2, -1, 0});
    Npc* near = Enemy("NPC_near", {2.6f, -1.5f, 0});  // 0.6 from the blast's centre, 0.5 above the feet
    Npc* edge = Enemy("NPC_edge", {2, -0.05f, 0});    // its circle reaches into the blast
    // It is 1.6 away in x alone, more than the blast radius of 0.9 plus the collider's 0.3, so its
    // height doesn't matter.
    Npc* out = Enemy("NPC_out", {3.6f, -0.5f, 0});
    // A collider of something else inside the blast: it has no enemy, and its name says so.
    GameObject* chest = host.world().CreateObject("chest_3");
    chest->transform().SetPosition({2, -0.6f, 0});
    chest->AddComponent<BoxCollider2D>();
    GameObject* o = hub->GetObjectFromPool("Guardian_Bullet_02", {0, -1, 0}, Quaternion::Identity());
    auto* shell = o->GetComponent<Bullet>();
    shell->_target = &target->gameObject();
    shell->_damage = 10;
    // The shell's return to its pool marks the end of its flight; the 2 s limit is ample for 2
    // units at speed 6.
    host.RunUntil([&] { return Bullets("Guardian_Bullet_02") == 0; }, 2.0);
    EXPECT_EQ(target->_hp, kEnemyHp - 10);
    EXPECT_EQ(near->_hp, kEnemyHp - 10);
    EXPECT_EQ(edge->_hp, kEnemyHp - 10);
    EXPECT_EQ(out->_hp, kEnemyHp);
}

TEST_F(GuardianFieldTest, ABulletWithoutATargetGoesBackAtOnce) {
    GameObject* o = hub->GetObjectFromPool("Guardian_Bullet_01", {0, 0, 0}, Quaternion::Identity());
    ASSERT_EQ(Bullets(), 1u);
    host.Step();
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(GuardianFieldTest, ABulletTurnsToWhereItFlies) {
    // The pictures point along +x; the aim is half a unit over the enemy.
    struct Case {
        Vector3 enemy;
        float degrees;
    };
    // With the aim half a unit up, the offsets from the muzzle at (0, -1) are (-3, 0), (0, 4) and
    // (3, 3), which give 180, 90 and 45 degrees.
    for (const Case& c : {Case{{-3, -1.5f, 0}, 180}, Case{{0, 2.5f, 0}, 90}, Case{{3, 1.5f, 0}, 45}}) {
        Npc* e = Enemy("NPC_a", c.enemy);
        GameObject* o = hub->GetObjectFromPool("Guardian_Bullet_01", {0, -1, 0}, Quaternion::Identity());
        o->GetComponent<Bullet>()->_target = &e->gameObject();
        host.Step(1);
        EXPECT_NEAR(o->transform().rotation().zDegrees, c.degrees, 0.01f) << c.enemy.x << ", " << c.enemy.y;
        hub->ReturnObjectToPool(o);
        host.world().Destroy(&e->gameObject());
        host.Step(1);
    }
}

TEST_F(GuardianFieldTest, ABulletTakenAgainStartsItsTrailAtTheMuzzle) {
    Npc* e = Enemy("NPC_a", {3, -1, 0});
    GameObject* o = hub->GetObjectFromPool("Guardian_Bullet_01", {0, -1, 0}, Quaternion::Identity());
    o->GetComponent<Bullet>()->_target = &e->gameObject();
    // Five steps carry the bullet about 0.5 of the 3 units, so it is still flying when its tail is
    // measured.
    host.Step(5);
    Transform* tail = o->transform().Find("Tail");
    EXPECT_LT(tail->localPosition().x, -0.05f) << "the trail hangs behind in flight";
    hub->ReturnObjectToPool(o);
    GameObject* again = hub->GetObjectFromPool("Guardian_Bullet_01", {-2, -2, 0}, Quaternion::Identity());
    // The pool keeps its free copies on a stack, so the bullet just returned is the next one out.
    // Without this the tail check could pass on a copy that never flew.
    ASSERT_EQ(again, o);
    EXPECT_EQ(again->transform().Find("Tail")->position().x, -2.0f) << "no streak left from the last flight";
}

TEST_F(GuardianFieldTest, HalfASecondAfterEachShotItStandsIdleAgainEvenAfterBeingSetAside) {
    Guardian* g = MakeGuardian({0, -1, 0}, 0.5f);
    auto* animator = g->gameObject().AddComponent<Animator>();
    AnimatorControllerData data;
    data.states.push_back({"Idle"});
    data.parameters.push_back({"Idle", false, true});
    data.parameters.push_back({"Attack", false, false});
    animator->controller = AnimatorController::Build(std::move(data));
    g->_animator = animator;
    Enemy("NPC_a", {1, -1, 0});
    // True for the first half second after a shot, while the countdown falls from 2 to 1.5 s.
    // Waiting for it to turn false and then true again therefore finds a new shot, not the old
    // one.
    auto shot = [&] { return g->_fireCountdown > 1.5f; };  // just reset to 2 s

    ASSERT_TRUE(host.RunUntil(shot, 0.5));
    host.RunFor(0.1);
    EXPECT_TRUE(animator->GetBool("Attack"));
    // Set aside before it turned back: its idle call went with it.
    g->gameObject().SetActive(false);
    host.Step();
    g->gameObject().SetActive(true);
    ASSERT_TRUE(host.RunUntil([&] { return !shot(); }, 2.5));
    ASSERT_TRUE(host.RunUntil(shot, 2.5));
    EXPECT_TRUE(animator->GetBool("Attack"));
    // 0.6 s is just past the half second after which the guardian turns back to idle.
    host.RunFor(0.6);
    EXPECT_TRUE(animator->GetBool("Idle")) << "the next shot sends it back to idle";
    EXPECT_FALSE(animator->GetBool("Attack"));
}

TEST_F(GuardianFieldTest, TheTimerCountsDownInMinutesThenRedThenLeaves) {
    Guardian* g = MakeGuardian({0, -1, 0});
    GameObject* timer = host.world().CreateObject("Text_Timer", &g->gameObject());
    auto* label = timer->AddComponent<TextLabel>();
    g->_text_ShowTime = label;
    g->_showTime = 32;
    host.Step();
    // One frame has already passed and the text still says 32, so a started second counts as a
    // whole one.
    EXPECT_EQ(label->text, "00:32");
    EXPECT_EQ(label->color, Color::White());
    host.RunFor(1.0);
    EXPECT_EQ(label->text, "00:31");
    host.RunFor(1.0);
    EXPECT_EQ(label->text, "00:30");
    // At just under 30 s left the text reads 00:30 and is already red.
    EXPECT_EQ(label->color, Guardian::kRed);
    // The handle can still be asked once the object is gone, while g and label may no longer be
    // read then.
    ObjectHandle handle = g->gameObject().handle();
    // About 31.5 s of the 32 have passed here. The next 0.6 s ends some 0.1 s after the time ran
    // out, within the 0.3 s delay, and the last 0.5 s goes beyond it.
    host.RunFor(29.5);
    EXPECT_EQ(label->text, "00:01");
    EXPECT_TRUE(handle.Get());
    host.RunFor(0.6);
    EXPECT_TRUE(handle.Get()) << "removed 0.3 s after its time ran out";
    EXPECT_EQ(label->text, "00:01") << "0:00 is never shown";
    host.RunFor(0.5);
    EXPECT_FALSE(handle.Get());
}

TEST_F(GuardianFieldTest, ItKeepsShootingUntilItIsRemoved) {
    Guardian* g = MakeGuardian({0, -1, 0}, 20);
    g->_showTime = 1;
    Enemy("NPC_a", {2, -1, 0});
    ASSERT_TRUE(host.RunUntil([&] { return g->IsLeaving(); }, 2.5));
    ObjectHandle handle = g->gameObject().handle();
    // Twenty shots a second: one within a few frames, if it still fires.
    bool shot = false;
    // A countdown higher than in the frame before means a shot has just reset it, since it
    // otherwise only runs down. The clock limit ends the loop if neither a shot nor the removal
    // comes.
    for (float last = g->_fireCountdown; !shot && host.world().clock().TimeSeconds() < 3;
         last = g->_fireCountdown) {
        host.Step();
        // The handle is checked before g is read, because the step may have removed the guardian.
        if (!handle.Get()) break;
        shot = g->_fireCountdown > last;
    }
    EXPECT_TRUE(shot) << "a leaving guardian still shoots for its last 0.3 s";
    host.RunFor(0.4);
    EXPECT_FALSE(handle.Get());
}

TEST(GuardianRules, TimeTexts) {
    // Hours appear from 3600 s on and don't roll over into days: 90061 = 25 * 3600 + 60 + 1 gives
    // 25:01:01.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{900, "15:00"},     {30, "00:30"},      {0, "00:00"},       {3599, "59:59"},
                 {3600, "01:00:00"}, {7200, "02:00:00"}, {7199, "01:59:59"}, {90061, "25:01:01"}};
    for (const auto& c : cases) EXPECT_EQ(Guardian::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(GuardianRules, ADragStaysOnTheLowerField) {
    // The results stay within -2.5 to 2.5 in x and -2.5 to -0.9 in y, each axis held by itself.
    // The third point lies inside and the fourth exactly on a corner, and both come back
    // unchanged.
    const struct {
        Vector2 to, at;
    } cases[] = {{{3.0f, 0.0f}, {2.5f, -0.9f}},
                 {{-3.0f, -4.0f}, {-2.5f, -2.5f}},
                 {{1.0f, -1.5f}, {1.0f, -1.5f}},
                 {{-2.5f, -0.9f}, {-2.5f, -0.9f}},
                 {{0.0f, -2.6f}, {0.0f, -2.5f}}};
    for (const auto& c : cases) {
        const Vector2 at = Guardian::ClampToField(c.to, -2.5f);
        EXPECT_EQ(at.x, c.at.x) << c.to.x << ", " << c.to.y;
        EXPECT_EQ(at.y, c.at.y) << c.to.x << ", " << c.to.y;
    }
}

}  // namespace
}  // namespace nc
