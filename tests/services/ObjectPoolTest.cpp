/*
 * Drives pools of reusable game objects through building, lending, returning, delayed returning
 * and teardown, in a simulated world whose clock the tests advance frame by frame. The fixture
 * owns that world and redirects the global log into a vector, so warnings are checked as exact
 * lists of lines, usually after clearing the vector just before the step under test. A typical
 * test describes its pools, wakes a hub that builds them, borrows copies by pool name and gives
 * them back. It then compares three things that must agree: the marker component's flag, the
 * object's active state and parent, and the pool's stack of idle copies. The tests read that stack
 * and the hub's dictionary directly, so both are part of what is pinned down here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PooledRef.h"
#include "platform/World.h"
#include "services/ObjectPoolHub.h"
#include "services/Pool.h"
#include "services/PoolObject.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

// One captured log call. Equality and the stream operator let EXPECT_EQ compare whole vectors of
// lines and print a readable difference when they do not match.
struct LogLine {
    LogLevel level;
    std::string text;
    friend bool operator==(const LogLine& a, const LogLine& b) {
        return a.level == b.level && a.text == b.text;
    }
    friend std::ostream& operator<<(std::ostream& os, const LogLine& l) {
        // Indexed by the enum's numeric value, so the order here has to follow LogLevel, with Info
        // at 0. A new level needs a new entry.
        static const char* names[] = {"Info", "Warning", "Error"};
        return os << names[static_cast<int>(l.level)] << ": \"" << l.text << "\"";
    }
};

// About 16.7 ms. The time windows in the delayed-return tests are chosen with this step in mind,
// so changing it means checking their margins again.
constexpr float kFrame = 1.0f / 60.0f;

LogLine Info(std::string s) {
    return {LogLevel::Info, std::move(s)};
}
LogLine Warning(std::string s) {
    return {LogLevel::Warning, std::move(s)};
}
LogLine Error(std::string s) {
    return {LogLevel::Error, std::move(s)};
}

// Passes null through, but IsIdle and IsHandedOut dereference the result, so those two need an
// object that carries a marker.
PoolObject* Marker(const GameObject* o) {
    return o ? o->GetComponent<PoolObject>() : nullptr;
}

// Matches on the owning object's address. A result of 1 means the copy is idle exactly once, 0
// means it is not on the stack, and 2 would mean the same copy could be lent to two borrowers.
int CountOnStack(const Pool& pool, const GameObject* o) {
    return static_cast<int>(std::count_if(pool.availableObjStack.begin(), pool.availableObjStack.end(),
                                          [o](PoolObject* p) { return &p->gameObject() == o; }));
}

// Sorts a copy, because the order of the real stack decides which object is lent next. Sorting
// brings equal pointers together, where adjacent_find can see them.
bool StackHasNoDuplicates(const Pool& pool) {
    std::vector<PoolObject*> sorted = pool.availableObjStack;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Requires both signs of an idle copy, the marker's flag and the object being switched off, so a
// return that does half the work fails the check.
bool IsIdle(const GameObject* o) {
    return Marker(o)->isPooled && !o->activeSelf();
}
// Not the exact opposite of IsIdle: this one asks for activeInHierarchy, so a lent copy sitting
// under an inactive parent counts as neither idle nor handed out.
bool IsHandedOut(const GameObject* o) {
    return !Marker(o)->isPooled && o->activeInHierarchy();
}

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetSink hands back the sink it replaces, which is kept for TearDown. The text is copied
        // into a string because a string_view does not own the characters it points to.
        _previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            log.push_back({level, std::string(line)});
        });
    }
    // Must happen before the fixture is destroyed. Members die in reverse order of declaration, so
    // log goes before world, and a line written while the world is torn down would otherwise be
    // pushed into a dead vector.
    void TearDown() override { Log::SetSink(_previousSink); }

    // A hub whose pool list is set while its object is inactive, so it builds on activation.
    ObjectPoolHub* WakeHub(std::vector<PoolInfo> infos) {
        GameObject* o = world.CreateObject("ObjectPoolHub");
        o->SetActive(false);
        auto* hub = o->AddComponent<ObjectPoolHub>();
        hub->poolInfo = std::move(infos);
        // The pools are built during this call, so callers can look them up and check the build's
        // log lines as soon as WakeHub returns.
        o->SetActive(true);
        return hub;
    }

    // Uses find and throws on a missing name, so looking up a pool from a test cannot add an entry
    // to the dictionary. The exception fails the running test with the name in its message.
    static Pool& PoolOf(ObjectPoolHub* hub, std::string_view name) {
        auto it = hub->poolDictionary.find(name);
        if (it == hub->poolDictionary.end()) throw std::runtime_error("no pool " + std::string(name));
        return *it->second;
    }

    // Takes an absolute clock time, not a duration, so callers that want to wait add the current
    // time themselves. The small tolerance avoids an extra frame when the summed steps end a hair
    // short of the target. The clock can still stop up to one frame past it.
    void RunUntil(double seconds) {
        while (world.clock().TimeSeconds() < seconds - 1e-9) world.Tick(kFrame);
    }

    World world;
    std::vector<LogLine> log;

private:
    Log::Sink _previousSink;
};

// --- building -------------------------------------------------------------------------

TEST_F(ObjectPoolTest, BuildsIdleCopiesUnderTheContainerPlacedByTheInterfaceFlag) {
    // The template sits at local (1, 2); the container at (10, 0). An interface copy is made
    // under the container and keeps its local placement; a field copy is made at the top level
    // and keeps its world position when it moves under the container.
    struct Case {
        bool isUiObject;
        Vector3 expectedWorld;
    };
    // A field copy keeps the world position it was made at, (1, 2, 0). An interface copy keeps
    // local (1, 2) under a container at (10, 0), which gives 10 + 1 = 11 in x. The two results
    // differ because the container is away from the origin.
    for (const Case& c : {Case{false, {1, 2, 0}}, Case{true, {11, 2, 0}}}) {
        SCOPED_TRACE(c.isUiObject ? "interface pool" : "field pool");
        ObjectPoolHub* hub = nullptr;
        GameObject* container = nullptr;
        GameObject* coin = nullptr;
        // The lambda fills hub, container and coin through references, so they stay null until
        // LoadScene runs it. Both passes register the same scene name, each replacing the locals
        // it needs.
        world.RegisterScene("t", [&](World& w) {
            coin = w.CreateTemplate("Coin");
            coin->transform().SetLocalPosition({1, 2, 0});
            GameObject* marked = w.CreateTemplate("Marked");
            // A wrong name is planted so the check further down proves that building overwrites
            // it. If it survived, returning the copy would look for a pool called Stale.
            marked->AddComponent<PoolObject>()->poolName = "Stale";
            container = w.CreateObject("Coins");
            container->transform().SetLocalPosition({10, 0, 0});
            GameObject* hubObject = w.CreateObject("ObjectPoolHub");
            hub = hubObject->AddComponent<ObjectPoolHub>();
            // The fields are, in order, pool name, template, initial size, fixed size, interface
            // flag and container. Unlike in WakeHub, the hub's object is active here and the list
            // is set after AddComponent, so this also covers building that waits until the scene
            // has been set up.
            hub->poolInfo = {{"Coin_TypeA", coin, 3, false, c.isUiObject, container},
                             {"Marked", marked, 1, false, c.isUiObject, container}};
        });
        log.clear();
        world.LoadScene("t");

        EXPECT_EQ(ObjectPoolHub::instance, hub);
        EXPECT_TRUE(log.empty());
        Pool& pool = PoolOf(hub, "Coin_TypeA");
        EXPECT_EQ(pool.poolSize, 3);
        ASSERT_EQ(pool.availableObjStack.size(), 3u);
        EXPECT_TRUE(StackHasNoDuplicates(pool));
        for (PoolObject* p : pool.availableObjStack) {
            GameObject& o = p->gameObject();
            EXPECT_EQ(o.name(), "Coin(Clone)");
            EXPECT_FALSE(o.activeSelf());
            EXPECT_EQ(o.parentObject(), container);
            EXPECT_EQ(p->poolName, "Coin_TypeA");
            EXPECT_TRUE(p->isPooled);
            EXPECT_EQ(o.transform().position(), c.expectedWorld);
        }
        // A template that already carries a marker keeps that one marker, renamed for its pool.
        Pool& marked = PoolOf(hub, "Marked");
        // Has to be fatal, because the next line reads element 0.
        ASSERT_EQ(marked.availableObjStack.size(), 1u);
        GameObject& m = marked.availableObjStack[0]->gameObject();
        std::vector<PoolObject*> markers;
        // The copy is inactive while idle, so the search is told to include inactive objects.
        m.GetComponentsInChildren(markers, true);
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(markers[0]->poolName, "Marked");
    }
}

// Starting from size 0, each request that finds the stack empty makes one copy: poolSize goes 0,
// 1, 2. Once both copies are back, two more requests are served from the stack and the size stays
// at 2.
TEST_F(ObjectPoolTest, EmptyGrowablePoolGrowsByOneCopyPerRequest) {
    GameObject* tmpl = world.CreateTemplate("Text");
    GameObject* container = world.CreateObject("Texts");
    ObjectPoolHub* hub = WakeHub({{"Prefab_Text_Click", tmpl, 0, false, false, container}});
    Pool& pool = PoolOf(hub, "Prefab_Text_Click");
    EXPECT_TRUE(pool.availableObjStack.empty());
    EXPECT_TRUE(container->children().empty());
    EXPECT_TRUE(log.empty());

    GameObject* first = hub->GetObjectFromPool("Prefab_Text_Click", {3, 4, 0}, Quaternion::Euler(0, 0, 30));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(log,
              std::vector<LogLine>{Info("<color=red>Growing pool Prefab_Text_Click. New size: 1</color>")});
    EXPECT_EQ(pool.poolSize, 1);
    EXPECT_EQ(first->name(), "Text(Clone)");
    EXPECT_TRUE(IsHandedOut(first));
    EXPECT_EQ(first->transform().position(), Vector3(3, 4, 0));
    EXPECT_EQ(first->transform().rotation(), Quaternion::Euler(0, 0, 30));
    // Handed out directly: neither on the stack nor under the container until it comes back.
    EXPECT_TRUE(pool.availableObjStack.empty());
    EXPECT_EQ(first->parentObject(), nullptr);

    log.clear();
    GameObject* second = hub->GetObjectFromPool("Prefab_Text_Click", {}, {});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(log,
              std::vector<LogLine>{Info("<color=red>Growing pool Prefab_Text_Click. New size: 2</color>")});

    hub->ReturnObjectToPool(first);
    hub->ReturnObjectToPool(second);
    EXPECT_EQ(first->parentObject(), container);
    EXPECT_EQ(second->parentObject(), container);
    // Drops what was logged so far, so that an empty log below proves the next two requests did
    // not grow the pool.
    log.clear();
    hub->GetObjectFromPool("Prefab_Text_Click", {}, {});
    hub->GetObjectFromPool("Prefab_Text_Click", {}, {});
    EXPECT_TRUE(log.empty()) << "grew although two copies were idle";
    EXPECT_EQ(pool.poolSize, 2);
}

TEST_F(ObjectPoolTest, NameChecksReportByPositionAndTheLaterDuplicateWins) {
    struct Case {
        std::vector<std::string> names;
        std::vector<LogLine> expected;
    };
    // Messages come out by the lower index first: for each pool its missing name, then its clashes
    // with later pools. With A, B, A, A the pairs are 0 & 2, 0 & 3 and 2 & 3. An empty name is
    // reported but still compared, so two empty names also clash.
    const Case cases[] = {
        {{"A", "B", "A", "A"},
         {Error("Pool 0 & 2 have the same name. Assign different names."),
          Error("Pool 0 & 3 have the same name. Assign different names."),
          Error("Pool 2 & 3 have the same name. Assign different names.")}},
        {{"", "X", ""},
         {Error("Pool 0 does not have a name!"),
          Error("Pool 0 & 2 have the same name. Assign different names."),
          Error("Pool 2 does not have a name!")}},
        {{"Coin", "coin"}, {}},  // names compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        GameObject* container = world.CreateObject("Container");
        std::vector<PoolInfo> infos;
        std::vector<GameObject*> templates;
        for (size_t i = 0; i < c.names.size(); ++i) {
            templates.push_back(world.CreateTemplate("T" + std::to_string(i)));
            // Size i + 1 and template T<i> act as a fingerprint of the description. For A, B, A, A
            // the pool A must end up with size 4 and template T3, which can come only from index
            // 3.
            infos.push_back({c.names[i], templates.back(), static_cast<int>(i) + 1, true, false, container});
        }
        log.clear();
        ObjectPoolHub* hub = WakeHub(infos);
        EXPECT_EQ(log, c.expected);

        // Every name is built, from its last description.
        for (size_t i = 0; i < c.names.size(); ++i) {
            // Finds the last index holding the same name. For i = 0 in A, B, A, A it moves from 0
            // to 2 and then to 3; for B it stays at 1.
            size_t last = i;
            for (size_t j = i + 1; j < c.names.size(); ++j)
                if (c.names[j] == c.names[i]) last = j;
            Pool& pool = PoolOf(hub, c.names[i]);
            EXPECT_EQ(pool.poolObjectTemplate, templates[last]);
            EXPECT_EQ(pool.poolSize, static_cast<int>(last) + 1);
            GameObject* got = hub->GetObjectFromPool(c.names[i], {}, {});
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->name(), "T" + std::to_string(last) + "(Clone)");
            // Repeated names visit the same pool again, so the copy goes back before the next
            // round.
            hub->ReturnObjectToPool(got);
        }
    }
}

// --- getting and returning ------------------------------------------------------------------

TEST_F(ObjectPoolTest, UnknownPoolNameGivesNullAndTouchesNoPool) {
    GameObject* container = world.CreateObject("Coins");
    ObjectPoolHub* hub = WakeHub({{"Coin_TypeA", world.CreateTemplate("Coin"), 2, false, false, container}});
    Pool& pool = PoolOf(hub, "Coin_TypeA");
    // A snapshot by value. Comparing it later catches a changed order as well as a missing or
    // added copy.
    const std::vector<PoolObject*> before = pool.availableObjStack;

    EXPECT_EQ(hub->GetObjectFromPool("Coin_TypeB", {1, 1, 0}, {}), nullptr);
    EXPECT_EQ(log, std::vector<LogLine>{Error("Invalid pool name specified: Coin_TypeB")});
    EXPECT_EQ(pool.availableObjStack, before);
    EXPECT_EQ(pool.poolSize, 2);
    EXPECT_EQ(hub->poolDictionary.size(), 1u) << "a failed lookup created a pool";
    for (PoolObject* p : before) EXPECT_TRUE(IsIdle(&p->gameObject()));
}

TEST_F(ObjectPoolTest, EveryPoolOfAFullListIsFoundByItsNameAndTakesItsOwnCopiesBack) {
    // More pools than the game has, with names that differ in one character or only in length,
    // so that lookups must tell apart names that hash near each other.
    GameObject* container = world.CreateObject("Field");
    std::vector<PoolInfo> infos;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        // Even indexes give Coin_Type0, Coin_Type2 and so on, differing in their digits. Odd ones
        // give a growing run of A: i = 1 makes one, i = 3 makes two, i = 39 makes twenty.
        names.push_back(i % 2 ? "Coin_Type" + std::string(static_cast<size_t>(i / 2 + 1), 'A')
                              : "Coin_Type" + std::to_string(i));
        infos.push_back(
            {names.back(), world.CreateTemplate("T" + std::to_string(i)), 1, true, false, container});
    }
    ObjectPoolHub* hub = WakeHub(infos);
    std::vector<GameObject*> lent;
    for (size_t i = 0; i < names.size(); ++i) {
        GameObject* o = hub->GetObjectFromPool(names[i], {}, {});
        ASSERT_NE(o, nullptr) << names[i];
        // The template's name carries the index, so a lookup that lands on a neighbouring pool
        // shows up as the wrong number.
        EXPECT_EQ(o->name(), "T" + std::to_string(i) + "(Clone)") << names[i];
        lent.push_back(o);
    }
    // The common prefix of the forty names, but equal to none of them, so a lookup that matched on
    // a prefix would fail here.
    EXPECT_EQ(hub->GetObjectFromPool("Coin_Type", {}, {}), nullptr);
    // Half come back at once, half after a delay; each lands on its own pool's stack.
    for (size_t i = 0; i < lent.size(); ++i) {
        if (i % 2)
            hub->ReturnObjectToPool(lent[i]);
        else
            hub->ReturnObjectToPool_Delayed(lent[i], 0.25f);
    }
    // Waits twice the 0.25 s delay, so the frame in which the delayed returns fall due is well
    // past.
    RunUntil(world.clock().TimeSeconds() + 0.5);
    for (size_t i = 0; i < lent.size(); ++i) {
        Pool& pool = PoolOf(hub, names[i]);
        EXPECT_EQ(CountOnStack(pool, lent[i]), 1) << names[i];
        EXPECT_TRUE(IsIdle(lent[i])) << names[i];
    }
    EXPECT_EQ(log, std::vector<LogLine>{Error("Invalid pool name specified: Coin_Type")});
}

TEST_F(ObjectPoolTest, RejectedReturnsOnlyLogAndChangeNothing) {
    GameObject* container = world.CreateObject("Coins");
    // The stray objects get a parent of their own, so that a rejected return which still moved its
    // object under the pool's container would be noticed.
    GameObject* holder = world.CreateObject("Holder");
    ObjectPoolHub* hub = WakeHub({{"Coin_TypeA", world.CreateTemplate("Coin"), 2, false, false, container}});
    Pool& pool = PoolOf(hub, "Coin_TypeA");

    // Each case builds its object when prepare is called, not when the table is made, because the
    // last case borrows from the shared pool.
    struct Case {
        const char* what;
        std::function<GameObject*()> prepare;
        LogLine expected;
    };
    const Case cases[] = {
        {"object without a marker", [&] { return world.CreateObject("Stray", holder); },
         Warning("Specified object is not a pooled instance: Stray")},
        {"marker naming no pool",
         [&] {
             GameObject* o = world.CreateObject("Ghostly", holder);
             o->AddComponent<PoolObject>()->poolName = "Ghost";
             return o;
         },
         Warning("No pool available with name: Ghost")},
        {"object returned a second time",
         [&] {
             GameObject* o = hub->GetObjectFromPool("Coin_TypeA", {}, {});
             // This first return is valid. The copy is handed to the loop already idle, and the
             // loop's own call is the second one.
             hub->ReturnObjectToPool(o);
             return o;
         },
         Warning("Coin(Clone) is already in pool. Why are you trying to return it again? Check usage.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = c.prepare();
        // The state is recorded after prepare has run, since preparing may itself borrow and
        // return. What is compared is just the effect of the rejected call.
        const std::vector<PoolObject*> stackBefore = pool.availableObjStack;
        const bool activeBefore = o->activeSelf();
        GameObject* parentBefore = o->parentObject();
        log.clear();

        hub->ReturnObjectToPool(o);

        EXPECT_EQ(log, std::vector<LogLine>{c.expected});
        EXPECT_EQ(pool.availableObjStack, stackBefore);
        EXPECT_TRUE(StackHasNoDuplicates(pool));
        EXPECT_EQ(o->activeSelf(), activeBefore);
        EXPECT_EQ(o->parentObject(), parentBefore);
    }
}

// The hub chooses the pool from the marker's name, so this mismatch is produced by calling a Pool
// directly. Both pools share a template and a container, which leaves the marker's name as the
// thing that tells their copies apart.
TEST_F(ObjectPoolTest, PoolRefusesACopyOfAnotherPool) {
    GameObject* tmpl = world.CreateTemplate("Fx");
    GameObject* container = world.CreateObject("Effects");
    Pool blitz("Effect_Blitz01", tmpl, 1, true, false, container);
    Pool chest("Effect_Chest_01", tmpl, 1, true, false, container);
    GameObject* o = blitz.NextAvailableObject({}, {});
    ASSERT_NE(o, nullptr);
    const std::vector<PoolObject*> before = chest.availableObjStack;
    log.clear();

    chest.ReturnObjectToPool(Marker(o));

    // The message names the copy's own pool first and the refusing pool second.
    EXPECT_EQ(log, std::vector<LogLine>{
                       Error("Trying to add object to incorrect pool Effect_Blitz01 Effect_Chest_01")});
    EXPECT_EQ(chest.availableObjStack, before);
    EXPECT_TRUE(IsHandedOut(o));
}

// Idle copies form a stack: returned as y, x, z, they come back as z, x, y. Lending sets position
// and rotation but does not reset the rest, so borrowers must undo other changes themselves.
TEST_F(ObjectPoolTest, LastReturnedCopyComesBackFirstAtTheNewPlaceWithItsOldState) {
    GameObject* container = world.CreateObject("Coins");
    ObjectPoolHub* hub = WakeHub({{"MagicKey", world.CreateTemplate("Key"), 3, true, false, container}});
    GameObject* x = hub->GetObjectFromPool("MagicKey", {}, {});
    GameObject* y = hub->GetObjectFromPool("MagicKey", {}, {});
    GameObject* z = hub->GetObjectFromPool("MagicKey", {}, {});
    ASSERT_TRUE(x && y && z);
    y->transform().SetLocalScale({2, 2, 2});  // a borrower's change survives the round trip

    hub->ReturnObjectToPool(y);
    hub->ReturnObjectToPool(x);
    hub->ReturnObjectToPool(z);

    struct Expect {
        GameObject* object;
        Vector3 position;
        float degrees;
    };
    // Each loan uses a different position and angle, so a pose left over from an earlier loan
    // cannot pass by chance.
    for (const Expect& e :
         {Expect{z, {1, 2, 0}, 10}, Expect{x, {-3, 5, 1}, 90}, Expect{y, {0, -7, 0}, -45}}) {
        GameObject* got = hub->GetObjectFromPool("MagicKey", e.position, Quaternion::Euler(0, 0, e.degrees));
        ASSERT_EQ(got, e.object);
        EXPECT_TRUE(IsHandedOut(got));
        EXPECT_EQ(got->transform().position(), e.position);
        EXPECT_EQ(got->transform().rotation(), Quaternion::Euler(0, 0, e.degrees));
    }
    EXPECT_EQ(y->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectPoolTest, EmptyFixedPoolGivesNullWithBothWarnings) {
    // Size 0 is empty from the start, while size 1 becomes empty after one loan. Both must end the
    // same way, with null, two warnings in this order and an unchanged poolSize.
    for (int size : {0, 1}) {
        SCOPED_TRACE(size);
        GameObject* container = world.CreateObject("Bullets");
        ObjectPoolHub* hub =
            WakeHub({{"Guardian_Bullet_01", world.CreateTemplate("Bullet"), size, true, false, container}});
        for (int i = 0; i < size; ++i)
            ASSERT_NE(hub->GetObjectFromPool("Guardian_Bullet_01", {}, {}), nullptr);
        log.clear();

        EXPECT_EQ(hub->GetObjectFromPool("Guardian_Bullet_01", {}, {}), nullptr);
        EXPECT_EQ(log, (std::vector<LogLine>{
                           Warning("No object available & cannot grow pool: Guardian_Bullet_01"),
                           Warning("No object available in pool. Consider setting fixedSize to false.: "
                                   "Guardian_Bullet_01")}));
        EXPECT_EQ(PoolOf(hub, "Guardian_Bullet_01").poolSize, size);
    }
}

// Building warns once for each copy it puts away, so two copies give two lines before anything has
// been lent. A missing container does not stop a return: the copy is still switched off and
// stacked, just not moved.
TEST_F(ObjectPoolTest, PoolWithoutContainerWarnsAtEveryReturnAndLeavesTheObjectWhereItIs) {
    ObjectPoolHub* hub = WakeHub({{"DieEffect", world.CreateTemplate("Die"), 2, false, false, nullptr}});
    EXPECT_EQ(log, (std::vector<LogLine>{Warning("No parent object!DieEffect"),
                                         Warning("No parent object!DieEffect")}));
    for (PoolObject* p : PoolOf(hub, "DieEffect").availableObjStack) {
        EXPECT_TRUE(IsIdle(&p->gameObject()));
        EXPECT_EQ(p->gameObject().parentObject(), nullptr);
    }

    GameObject* holder = world.CreateObject("Guardian");
    GameObject* o = hub->GetObjectFromPool("DieEffect", {}, {});
    // Gives the copy a parent, so the check below can tell being left in place from being moved to
    // the top level.
    o->transform().SetParent(&holder->transform());
    log.clear();
    hub->ReturnObjectToPool(o);
    EXPECT_EQ(log, std::vector<LogLine>{Warning("No parent object!DieEffect")});
    EXPECT_TRUE(IsIdle(o));
    EXPECT_EQ(o->parentObject(), holder);
    EXPECT_EQ(CountOnStack(PoolOf(hub, "DieEffect"), o), 1);
}

// The sweep works from the containers' children and takes those whose marker says they are lent.
// Of the five loans it reaches a1, b1 and grownUi, and misses a2 and grown, which are not under a
// container.
TEST_F(ObjectPoolTest, ReturnAllTakesBackExactlyTheHandedOutChildrenOfTheContainers) {
    GameObject* fieldBox = world.CreateObject("Field_Pool");
    GameObject* uiBox = world.CreateObject("UI_Pool");
    GameObject* growBox = world.CreateObject("Grow_Pool");
    GameObject* uiGrowBox = world.CreateObject("UIGrow_Pool");
    GameObject* elsewhere = world.CreateObject("Field");
    ObjectPoolHub* hub = WakeHub({
        {"Coin_TypeA", world.CreateTemplate("Coin"), 3, false, false, fieldBox},
        {"BoxOpen_Gold", world.CreateTemplate("Gold"), 2, false, true, uiBox},
        {"Npc_Effect_01", world.CreateTemplate("Npc"), 0, false, false, growBox},
        {"BoxOpen_Gem", world.CreateTemplate("Gem"), 0, false, true, uiGrowBox},
    });
    // Lending does not change the parent, so a prebuilt copy stays under its container while in
    // use. That is why the sweep can find a1.
    GameObject* a1 = hub->GetObjectFromPool("Coin_TypeA", {}, {});
    GameObject* a2 = hub->GetObjectFromPool("Coin_TypeA", {}, {});
    a2->transform().SetParent(&elsewhere->transform());  // a borrower moved it: not ours to take
    GameObject* b1 = hub->GetObjectFromPool("BoxOpen_Gold", {}, {});
    GameObject* grown = hub->GetObjectFromPool("Npc_Effect_01", {}, {});  // top level, never returned
    GameObject* grownUi = hub->GetObjectFromPool("BoxOpen_Gem", {}, {});  // made under its container
    GameObject* label = world.CreateObject("Label", fieldBox);            // no marker: not pooled
    ASSERT_TRUE(a1 && a2 && b1 && grown && grownUi);
    ASSERT_EQ(grownUi->parentObject(), uiGrowBox);
    log.clear();

    hub->ReturnObjectToPoolAll();

    EXPECT_TRUE(log.empty()) << "returned something twice or touched a non-pooled child";
    for (GameObject* o : {a1, b1, grownUi}) EXPECT_TRUE(IsIdle(o)) << o->name();
    for (GameObject* o : {a2, grown}) EXPECT_TRUE(IsHandedOut(o)) << o->name();
    EXPECT_EQ(a2->parentObject(), elsewhere);
    EXPECT_TRUE(label->activeSelf());
    // Coin_TypeA had 3 idle copies, lent 2 and regained a1, which makes 2. BoxOpen_Gold had 2,
    // lent 1 and regained it. BoxOpen_Gem started at 0 and gained its grown copy.
    EXPECT_EQ(PoolOf(hub, "Coin_TypeA").availableObjStack.size(), 2u);
    EXPECT_EQ(PoolOf(hub, "BoxOpen_Gold").availableObjStack.size(), 2u);
    EXPECT_EQ(PoolOf(hub, "BoxOpen_Gem").availableObjStack.size(), 1u);
    EXPECT_TRUE(PoolOf(hub, "Npc_Effect_01").availableObjStack.empty());

    // A second sweep finds nothing handed out: no warning, no duplicate.
    hub->ReturnObjectToPoolAll();
    EXPECT_TRUE(log.empty());
    for (auto& [name, pool] : hub->poolDictionary) EXPECT_TRUE(StackHasNoDuplicates(*pool)) << name;
    EXPECT_EQ(CountOnStack(PoolOf(hub, "Coin_TypeA"), a1), 1);
}

// --- references to a loan ---------------------------------------------------------------------

TEST_F(ObjectPoolTest, PooledRefReadsEmptyOnceItsLoanIsOverEvenWhenTheCopyIsLentAgain) {
    GameObject* container = world.CreateObject("Coins");
    // One copy in a fixed pool guarantees that the next loan is the same object, which is the case
    // where a plain pointer could not tell two borrowers apart.
    ObjectPoolHub* hub = WakeHub({{"Coin_TypeA", world.CreateTemplate("Coin"), 1, true, false, container}});
    GameObject* o = hub->GetObjectFromPool("Coin_TypeA", {}, {});
    ASSERT_NE(o, nullptr);
    const PooledRef<GameObject> first = o;
    const PooledRef<PoolObject> firstMarker = Marker(o);
    const Ref<PoolObject> weak = Marker(o);
    EXPECT_EQ(first.Get(), o);
    EXPECT_EQ(firstMarker.Get(), Marker(o));

    hub->ReturnObjectToPool(o);
    EXPECT_FALSE(first) << "still reads a copy that went back";
    EXPECT_FALSE(firstMarker);
    EXPECT_TRUE(weak) << "a plain Ref only notices destruction";

    ASSERT_EQ(hub->GetObjectFromPool("Coin_TypeA", {}, {}), o);  // the one copy, lent again
    // first and second refer to the same address, so a PooledRef has to distinguish loans and not
    // just objects. Handing the copy out again must not bring the older reference back to life.
    const PooledRef<GameObject> second = o;
    EXPECT_FALSE(first) << "reads the next borrower's copy as its own";
    EXPECT_EQ(second.Get(), o);

    // A rejected double return ends no loan.
    hub->ReturnObjectToPool(o);
    hub->ReturnObjectToPool(o);
    ASSERT_EQ(hub->GetObjectFromPool("Coin_TypeA", {}, {}), o);
    const PooledRef<GameObject> third = o;
    hub->ReturnObjectToPool(o);
    log.clear();
    hub->ReturnObjectToPool(o);  // already idle: warned, nothing else
    EXPECT_FALSE(log.empty());
    ASSERT_EQ(hub->GetObjectFromPool("Coin_TypeA", {}, {}), o);
    EXPECT_FALSE(third);

    const PooledRef<GameObject> last = o;
    // Destroyed while still lent: a reference must also read empty when its object is gone without
    // having been returned.
    world.Destroy(o);
    EXPECT_FALSE(last);
    EXPECT_FALSE(PooledRef<GameObject>());
}

// --- delayed returns --------------------------------------------------------------------------

TEST_F(ObjectPoolTest, DelayedReturnLandsInTheFirstFrameAtOrAfterTheDelay) {
    GameObject* container = world.CreateObject("Effects");
    ObjectPoolHub* hub =
        WakeHub({{"Explode_Effect_01", world.CreateTemplate("Boom"), 1, false, false, container}});
    // The same copy serves all three delays in turn, so each pass also relies on the previous one
    // having come back.
    for (float delay : {0.5f, 1.0f, 1.2f}) {
        SCOPED_TRACE(delay);
        RunUntil(world.clock().TimeSeconds() + 0.1);  // schedule mid-run, not at a round time
        GameObject* o = hub->GetObjectFromPool("Explode_Effect_01", {}, {});
        ASSERT_NE(o, nullptr);
        // Times are compared as whole microseconds, which keeps rounding of floating-point seconds
        // out of the exact bounds below.
        const int64_t start = world.clock().NowMicros();
        const int64_t delayMicros = SecondsToMicros(delay);
        hub->ReturnObjectToPool_Delayed(o, delay);
        EXPECT_TRUE(IsHandedOut(o)) << "returned at once";

        // Holds the clock reading of the latest frame that began with the copy still out. That
        // reading must be below the delay and the final one at or above it; together they pin the
        // return to the first frame that reaches the delay.
        int64_t lastOut = start;
        // The extra second limits the loop, so a return that does not arrive fails the assertion
        // below instead of hanging.
        while (!Marker(o)->isPooled && world.clock().NowMicros() - start < delayMicros + 1'000'000) {
            lastOut = world.clock().NowMicros();
            world.Tick(kFrame);
        }
        ASSERT_TRUE(IsIdle(o)) << "never returned";
        EXPECT_GE(world.clock().NowMicros() - start, delayMicros) << "returned early";
        EXPECT_LT(lastOut - start, delayMicros) << "returned a frame late";
        EXPECT_EQ(o->parentObject(), container);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(ObjectPoolTest, ReturningEverythingEndsTheDelayedReturnsItMadeMoot) {
    GameObject* container = world.CreateObject("Effects");
    GameObject* elsewhere = world.CreateObject("Layer");
    ObjectPoolHub* hub =
        WakeHub({{"Explode_Effect_01", world.CreateTemplate("Boom"), 3, false, false, container}});
    GameObject* back = hub->GetObjectFromPool("Explode_Effect_01", {}, {});
    GameObject* moved = hub->GetObjectFromPool("Explode_Effect_01", {}, {});
    ASSERT_TRUE(back && moved);
    moved->transform().SetParent(&elsewhere->transform());  // out of the sweep's reach
    // Taken as a baseline, so the checks count just the tasks these delayed returns add: one each,
    // hence plus 2.
    const size_t idleTasks = world.scheduler().LiveCount();
    hub->ReturnObjectToPool_Delayed(back, 5.0f);
    hub->ReturnObjectToPool_Delayed(moved, 5.0f);
    EXPECT_EQ(world.scheduler().LiveCount(), idleTasks + 2);
    EXPECT_EQ(hub->PendingDelayedReturns(), 2u);

    // The sweep brings back home and ends its pending return, taking the count from 2 to 1. The
    // pending return of moved has to survive, since nothing else would bring that copy back.
    hub->ReturnObjectToPoolAll();
    EXPECT_TRUE(IsIdle(back));
    EXPECT_EQ(world.scheduler().LiveCount(), idleTasks + 1) << "the return of the copy that is back is over";
    EXPECT_EQ(hub->PendingDelayedReturns(), 1u);
    RunUntil(world.clock().TimeSeconds() + 5.1);
    EXPECT_TRUE(IsIdle(moved)) << "the copy the sweep could not reach still comes back when due";
    EXPECT_EQ(world.scheduler().LiveCount(), idleTasks);
    EXPECT_EQ(hub->PendingDelayedReturns(), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectPoolTest, FinishedDelayedReturnsDoNotPileUpOverALongGame) {
    // A tap effect every frame, each back after a few frames, for ten thousand frames.
    GameObject* container = world.CreateObject("Effects");
    // The pool is fixed, so it cannot hide late returns by growing. A 0.05 s loan spans about
    // three frames of 1/60 s, so some four copies are out at once and 8 leaves room. If returns
    // lagged, the request in the loop would give null.
    ObjectPoolHub* hub =
        WakeHub({{"Prefab_Text_Click", world.CreateTemplate("TapText"), 8, true, false, container}});
    size_t mostHeld = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        GameObject* o = hub->GetObjectFromPool("Prefab_Text_Click", {}, {});
        ASSERT_NE(o, nullptr);
        hub->ReturnObjectToPool_Delayed(o, 0.05f);
        // Sampled right after adding an entry and before the tick that may finish some. The held
        // count can include finished returns that have not been dropped yet, so it may exceed the
        // pending count.
        mostHeld = std::max(mostHeld, hub->DelayedReturnsHeld());
        world.Tick(kFrame);
    }
    EXPECT_LE(hub->PendingDelayedReturns(), 4u);
    EXPECT_LE(mostHeld, ObjectPoolHub::kDelayedReturnsReserve)
        << "finished returns are dropped as the list fills";
}

TEST_F(ObjectPoolTest, StaleDelayedReturnNeverTakesTheObjectFromALaterBorrower) {
    // One copy, a 0.5 s delayed return scheduled at 0, and something else happening at 0.2 s.
    struct Case {
        const char* what;
        std::function<void(ObjectPoolHub*, GameObject*)> at200ms;
        bool idleAfter;
        std::vector<LogLine> logAtDelay;
    };
    const std::string doubleReturn =
        "Boom(Clone) is already in pool. Why are you trying to return it again? Check usage.";
    // An early return alone does not end the pending one: it still fires at 0.5 s, finds the copy
    // idle and warns. Once the copy has been lent again, the old return belongs to a finished loan
    // and does nothing, without a warning, even if the copy is idle again by then.
    const Case cases[] = {
        {"left alone", [](ObjectPoolHub*, GameObject*) {}, true, {}},
        {"returned early, still idle",
         [](ObjectPoolHub* hub, GameObject* o) { hub->ReturnObjectToPool(o); },
         true,
         {Warning(doubleReturn)}},
        {"returned early, handed out again",
         [](ObjectPoolHub* hub, GameObject* o) {
             hub->ReturnObjectToPool(o);
             // A fatal assertion leaves just this lambda, not the test. The position (5, 5, 0)
             // marks the second loan and is checked again after the delay has passed.
             ASSERT_EQ(hub->GetObjectFromPool("Damage_Effect_01", {5, 5, 0}, {}), o);
         },
         false,
         {}},
        {"handed out again and returned again",
         [](ObjectPoolHub* hub, GameObject* o) {
             hub->ReturnObjectToPool(o);
             ASSERT_EQ(hub->GetObjectFromPool("Damage_Effect_01", {}, {}), o);
             hub->ReturnObjectToPool(o);
         },
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log sink is global, so lines from this world still reach the fixture's log.
        World local;  // each case on a clock starting at 0
        GameObject* hubObject = local.CreateObject("ObjectPoolHub");
        // Repeats WakeHub's steps by hand, because WakeHub creates its hub in the fixture's world.
        hubObject->SetActive(false);
        auto* hub = hubObject->AddComponent<ObjectPoolHub>();
        hub->poolInfo = {{"Damage_Effect_01", local.CreateTemplate("Boom"), 1, true, false,
                          local.CreateObject("Effects")}};
        hubObject->SetActive(true);
        GameObject* o = hub->GetObjectFromPool("Damage_Effect_01", {}, {});
        ASSERT_NE(o, nullptr);
        hub->ReturnObjectToPool_Delayed(o, 0.5f);
        while (local.clock().TimeSeconds() < 0.2) local.Tick(kFrame);
        c.at200ms(hub, o);
        // Discards lines from the action at 0.2 s, leaving what the delayed return itself writes
        // between then and 0.6 s.
        log.clear();
        while (local.clock().TimeSeconds() < 0.6) local.Tick(kFrame);

        EXPECT_EQ(IsIdle(o), c.idleAfter);
        if (!c.idleAfter) {
            EXPECT_TRUE(IsHandedOut(o));
            EXPECT_EQ(o->transform().position(), Vector3(5, 5, 0));
        }
        EXPECT_EQ(log, c.logAtDelay);
        EXPECT_LE(CountOnStack(PoolOf(hub, "Damage_Effect_01"), o), 1);
    }
}

// Two delayed returns are pending for one object, due at 0.5 s and at 0.2 + 0.5 = 0.7 s. The first
// must lapse without a warning and the second must work, so dropping a stale return must not drop
// the later one for the same copy.
TEST_F(ObjectPoolTest, NewBorrowersOwnDelayedReturnStillComesBack) {
    GameObject* container = world.CreateObject("Texts");
    ObjectPoolHub* hub =
        WakeHub({{"Prefab_Text_Click", world.CreateTemplate("Text"), 1, true, false, container}});
    GameObject* o = hub->GetObjectFromPool("Prefab_Text_Click", {}, {});
    hub->ReturnObjectToPool_Delayed(o, 0.5f);  // first borrower, due at 0.5 s
    RunUntil(0.2);
    hub->ReturnObjectToPool(o);
    ASSERT_EQ(hub->GetObjectFromPool("Prefab_Text_Click", {}, {}), o);
    hub->ReturnObjectToPool_Delayed(o, 0.5f);  // second borrower, due at 0.7 s

    // With 1/60 s frames this stops near 0.683 s, past the first deadline and before the second.
    // The next wait stops near 0.733 s, past both.
    RunUntil(0.68);
    EXPECT_TRUE(IsHandedOut(o)) << "the first borrower's return took it";
    RunUntil(0.72);
    EXPECT_TRUE(IsIdle(o));
    EXPECT_EQ(CountOnStack(PoolOf(hub, "Prefab_Text_Click"), o), 1);
    EXPECT_TRUE(log.empty());
}

// --- cost and lifetime ------------------------------------------------------------------------

TEST_F(ObjectPoolTest, GettingAndReturningAllocateNothingOnceWarm) {
    GameObject* container = world.CreateObject("Coins");
    GameObject* fieldObject = world.CreateObject("Field");
    ObjectPoolHub* hub =
        WakeHub({{"Prefab_Text_AutoClick", world.CreateTemplate("Coin"), 4, false, false, container}});
    // A name longer than any short-string buffer: a lookup that builds a key would show here.
    GameObject* taken[4] = {};
    // One round borrows all four copies and gives all four back, so the pool has no reason to
    // grow. Odd rounds return them singly. Even rounds return taken[0] by hand, because it was
    // moved out of the container and the sweep would miss it, and leave the other three to the
    // sweep.
    auto frame = [&](int n) {
        for (auto& t : taken) t = hub->GetObjectFromPool("Prefab_Text_AutoClick", {1.0f * n, 2, 0}, {});
        taken[0]->transform().SetParent(&fieldObject->transform());  // borrowers move things around
        if (n % 2) {
            for (GameObject* t : taken) hub->ReturnObjectToPool(t);
        } else {
            hub->ReturnObjectToPool(taken[0]);
            hub->ReturnObjectToPoolAll();
        }
        world.Tick(kFrame);
    };
    // Warm-up rounds give internal storage time to reach its working size, so growth at the start
    // is not counted.
    for (int n = 0; n < 30; ++n) frame(n);

    const size_t before = test::AllocationCount();
    for (int n = 0; n < 300; ++n) frame(n);
    // The difference is taken before the checks, so whatever the test macros allocate stays out of
    // it.
    const size_t allocations = test::AllocationCount() - before;

    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PoolOf(hub, "Prefab_Text_AutoClick").availableObjStack.size(), 4u);
}

// A newer hub replaces the older one as the instance. A hub that is destroyed may clear the
// pointer only if it still points to that hub, so the order of the two destroy calls matters: the
// older hub goes first.
TEST_F(ObjectPoolTest, InstanceIsTheLatestHubUntilThatHubIsDestroyed) {
    ObjectPoolHub* first = WakeHub({});
    EXPECT_EQ(ObjectPoolHub::instance, first);
    ObjectPoolHub* second = WakeHub({});
    EXPECT_EQ(ObjectPoolHub::instance, second);
    world.Destroy(&first->gameObject());
    EXPECT_EQ(ObjectPoolHub::instance, second) << "another hub's end cleared the instance";
    world.Destroy(&second->gameObject());
    EXPECT_EQ(ObjectPoolHub::instance, nullptr);
}

}  // namespace
}  // namespace nc
