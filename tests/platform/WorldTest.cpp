/*
 * Drives a World the way the host does and checks what comes back: tests create objects and
 * components, call Tick for frames, then compare a journal of lifecycle calls or the state of
 * objects and handles. Recorder components write lines such as "a:Awake" into a Journal, while
 * small component types declared inside the tests act from within Awake or Update. The timing rule
 * behind many expectations is that Destroy and LoadScene act at once outside a frame, but wait for
 * the frame's end when called from an Update. Waking follows a similar split: at once for an
 * active object, after the builder returns for objects made in a scene builder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/World.h"
#include "support/Recorder.h"

namespace nc {
namespace {

using test::Journal;
using test::Recorder;

constexpr float kFrame = 1.0f / 60.0f;

// The component keeps writing through the journal's address, so the journal must live at least as
// long as the object. The label becomes the prefix of each line, which lets several recorders
// share one journal. On an active object outside a scene builder, Awake and OnEnable are already
// logged when this returns.
Recorder* AddRecorder(GameObject* o, Journal& j, const std::string& label) {
    return o->AddComponent<Recorder>(&j, label);
}

TEST(World, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    GameObject* o = world.CreateObject("A");
    AddRecorder(o, j, "a");
    world.Tick(kFrame);
    world.Tick(kFrame);
    // Switching off first logs OnDisable here, so the later Destroy adds OnDestroy alone; the
    // expected list holds OnDisable once.
    o->SetActive(false);
    // No frame is running, so OnDestroy is in the journal before the comparison and no further
    // Tick is needed.
    world.Destroy(o);
    std::vector<std::string> expected = {"a:Awake",  "a:OnEnable",  "a:Start",    "a:Update",
                                         "a:Update", "a:OnDisable", "a:OnDestroy"};
    EXPECT_EQ(j.lines, expected);
}

TEST(World, BuilderObjectsWakeAfterTheBuilderSetsTheirValues) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    std::string seenInAwake;
    struct Reader : ComponentOf<Reader> {
        std::string value;
        std::string* seen = nullptr;
        // Writes through a pointer that starts null, so this only works if waking is held back
        // until the builder has filled in both fields.
        void Awake() override { *seen = value; }
    };
    // AddComponent would normally wake the component before returning. Inside a builder the world
    // delays that until the builder is done, which is what lets the two assignments below come
    // first.
    world.RegisterScene("s", [&](World& w) {
        auto* r = w.CreateObject("R")->AddComponent<Reader>();
        r->seen = &seenInAwake;
        r->value = "set by the builder";
    });
    world.LoadScene("s");
    EXPECT_EQ(seenInAwake, "set by the builder");
}

TEST(World, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotAwakeTwice) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    GameObject* parent = world.CreateObject("P");
    GameObject* child = world.CreateObject("C", parent);
    AddRecorder(child, j, "c");
    world.Tick(kFrame);
    parent->SetActive(false);
    // The child's own flag stays true while its parent is off; activeInHierarchy also takes the
    // parents into account. That is how the child comes back by itself when the parent does.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    world.Tick(kFrame);
    parent->SetActive(true);
    world.Tick(kFrame);
    EXPECT_EQ(j.Count("c:Awake"), 1);
    EXPECT_EQ(j.Count("c:Start"), 1);
    EXPECT_EQ(j.Count("c:OnEnable"), 2);
    EXPECT_EQ(j.Count("c:OnDisable"), 1);
    // Three ticks ran, the middle one with the parent off, which leaves two updates.
    EXPECT_EQ(j.Count("c:Update"), 2);  // not while inactive
}

TEST(World, ComponentAddedToInactiveObjectWakesWhenActivated) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    GameObject* o = world.CreateObject("O");
    o->SetActive(false);
    AddRecorder(o, j, "o");
    EXPECT_TRUE(j.lines.empty());
    o->SetActive(true);
    // The whole journal is compared, so this also shows that Start has not run: it waits for the
    // next Tick.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"o:Awake", "o:OnEnable"}));
}

TEST(World, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesGoEmpty) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    GameObject* victim = world.CreateObject("Victim");
    AddRecorder(victim, j, "v");
    // Both are taken while the victim is alive, because the raw pointer may not be used once the
    // frame that destroys it has ended.
    ObjectHandle h = victim->handle();
    Ref<Recorder> ref = victim->GetComponent<Recorder>();
    struct Killer : ComponentOf<Killer> {
        ObjectHandle target;
        bool sawAliveAfterDestroy = false;
        void Update(float) override {
            // The handle is resolved anew in each update. After the victim is gone Get returns
            // null and the branch is skipped.
            if (GameObject* t = target.Get()) {
                world().Destroy(t);
                // Still inside the frame, so the object is only marked and the handle must go on
                // resolving to it.
                sawAliveAfterDestroy = target.Get() != nullptr;
            }
        }
    };
    world.Tick(kFrame);
    auto* killer = world.CreateObject("Killer")->AddComponent<Killer>();
    killer->target = h;
    world.Tick(kFrame);  // killer starts and destroys in its first update
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("Victim"), nullptr);
    EXPECT_TRUE(j.Has("v:OnDestroy"));
}

TEST(World, HandlesOfADestroyedObjectStayEmptyWhenItsSlotIsReused) {
    Journal j;
    World world;
    GameObject* first = world.CreateObject("First");
    AddRecorder(first, j, "f");
    const ObjectHandle old = first->handle();
    const Ref<Recorder> oldRef = first->GetComponent<Recorder>();
    world.Destroy(first);  // outside a frame: at once, its slot is free
    // The next object takes the freed slot; the old handle must not see it.
    GameObject* second = world.CreateObject("Second");
    AddRecorder(second, j, "s");
    // The checks below mean something only if both objects share a slot index, so the test stops
    // here if the world picks another slot.
    ASSERT_EQ(second->handle().index, old.index) << "the slot was not reused, nothing is tested";
    EXPECT_EQ(old.Get(), nullptr);
    // The indexes are equal, yet the handles differ: a handle identifies more than its slot.
    EXPECT_FALSE(old == second->handle());
    // The new object also carries a Recorder, so a reference that looked only at the place would
    // wrongly find that one.
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(world.Resolve(old), nullptr);
    EXPECT_EQ(second->handle().Get(), second);
}

TEST(World, DestroyingManyObjectsWhileUpdatingSkipsNothingAndTouchesNoFreedMemory) {
    World world;
    // Each object destroys the next one in its update; every object still updates in that frame
    // because destruction waits for the frame's end.
    struct Chain : ComponentOf<Chain> {
        // Object i holds the handle of object i + 1 and the last one holds an empty handle. N0
        // marks N1, N1 still updates and marks N2, and so on to N49.
        ObjectHandle next;
        int* updates = nullptr;
        void Update(float) override {
            ++*updates;
            if (GameObject* n = next.Get()) world().Destroy(n);
        }
    };
    int updates = 0;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 50; ++i) objs.push_back(world.CreateObject("N" + std::to_string(i)));
    for (int i = 0; i < 50; ++i) {
        auto* c = objs[i]->AddComponent<Chain>();
        c->updates = &updates;
        if (i + 1 < 50) c->next = objs[i + 1]->handle();
    }
    world.Tick(kFrame);  // all 50 start and update; all but the first are marked
    EXPECT_EQ(updates, 50);
    // Nothing points at N0, so it alone survives the frame.
    EXPECT_EQ(world.objectCount(), 1u);
    world.Tick(kFrame);
    // Only N0 updates, 50 + 1 = 51. Its handle is empty by now, so it destroys nothing.
    EXPECT_EQ(updates, 51);
}

TEST(World, FindByNameAndTagReturnsOnlyActiveObjects) {
    World world;
    GameObject* a = world.CreateObject("Click");
    GameObject* npc1 = world.CreateObject("Npc");
    npc1->SetTag("NPC");
    GameObject* npc2 = world.CreateObject("Npc");
    npc2->SetTag("NPC");
    EXPECT_EQ(world.Find("Click"), a);
    a->SetActive(false);
    EXPECT_EQ(world.Find("Click"), nullptr);
    std::vector<GameObject*> found;
    world.FindGameObjectsWithTag("NPC", found);
    EXPECT_EQ(found.size(), 2u);
    npc1->SetActive(false);
    EXPECT_EQ(world.FindWithTag("NPC"), npc2);
    npc2->SetName("Renamed");
    // One object is still named "Npc", but it is inactive; the other was renamed. The lookup must
    // therefore follow the new name and skip the inactive object to return null.
    EXPECT_EQ(world.Find("Npc"), nullptr);
    EXPECT_EQ(world.Find("Renamed"), npc2);
    EXPECT_EQ(world.Find("Nothing"), nullptr);
}

TEST(World, FindFollowsPaths) {
    World world;
    GameObject* w = world.CreateObject("Window");
    GameObject* gold = world.CreateObject("Gold", w);
    GameObject* text = world.CreateObject("Text_01", gold);
    EXPECT_EQ(world.Find("Window/Gold/Text_01"), text);
    // A search from a transform starts below that object, so the path leaves out "Window", while
    // the world's search starts at the top-level name.
    EXPECT_EQ(&w->transform().Find("Gold/Text_01")->gameObject(), text);
    // The first part matches and the second does not. The result is null, not the deepest object
    // reached.
    EXPECT_EQ(world.Find("Window/Nope"), nullptr);
}

TEST(World, InstantiateCopiesValuesAndHierarchyAndWakesTheCopy) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    struct Value : ComponentOf<Value> {
        int v = 0;
        // Starts at -1 so that three outcomes can be told apart: never woken (-1), woken before
        // the values were copied (0) and woken after (7).
        int awakeSaw = -1;
        void Awake() override { awakeSaw = v; }
    };
    GameObject* tpl = world.CreateTemplate("Coin");
    tpl->AddComponent<Value>()->v = 7;
    GameObject* child = world.CreateObject("Label", tpl);
    AddRecorder(child, j, "label");
    tpl->transform().SetLocalScale({2, 2, 1});
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_EQ(world.Find("Coin"), nullptr);  // templates are not in the scene
    EXPECT_TRUE(j.lines.empty());            // and never wake

    // Position and rotation come from the arguments, while the scale is taken from the template,
    // as the (2, 2, 1) check below shows.
    GameObject* copy = world.Instantiate(*tpl, Vector3{1, 2, 0}, Quaternion::Identity());
    EXPECT_EQ(copy->name(), "Coin(Clone)");
    ASSERT_NE(copy->GetComponent<Value>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Value>()->awakeSaw, 7);
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(copy->transform().localScale(), (Vector3{2, 2, 1}));
    ASSERT_NE(copy->transform().Find("Label"), nullptr);
    EXPECT_TRUE(j.Has("label:Awake"));
    // The copy's component is its own.
    copy->GetComponent<Value>()->v = 9;
    EXPECT_EQ(tpl->GetComponent<Value>()->v, 7);
}

TEST(World, AComponentIsOwnedByItsObjectAndTheObjectsAboveItOnly) {
    World world;
    struct Value : ComponentOf<Value> {};
    GameObject* tpl = world.CreateTemplate("Enemy");
    GameObject* bar = world.CreateObject("Bar", tpl);
    // The component sits two levels below the template's root, so the ownership check has to climb
    // through more than one parent: Fill, Bar, then the root.
    Value* templateValue = world.CreateObject("Fill", bar)->AddComponent<Value>();
    GameObject* copy = world.Instantiate(*tpl);
    // The same path inside the copy leads to the copy's own component, which must count as owned
    // by the copy, unlike the template's.
    const Value* copyValue = copy->transform().Find("Bar/Fill")->gameObject().GetComponent<Value>();
    EXPECT_TRUE(IsOwnedBy(copyValue, *copy));
    EXPECT_TRUE(IsOwnedBy(templateValue, *bar));
    EXPECT_FALSE(IsOwnedBy(templateValue, *copy)) << "a pointer copied from the template reaches into it";
    // A null component belongs to nobody; the call must answer false rather than follow the
    // pointer.
    EXPECT_FALSE(IsOwnedBy(nullptr, *copy));
}

TEST(World, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    world.RegisterScene("one", [&](World& w) {
        AddRecorder(w.CreateObject("Scene1Thing"), j, "s1");
        GameObject* keep = w.CreateObject("Keeper");
        AddRecorder(keep, j, "keep");
        // Marked while the scene is still being built; the object then survives the load of "two"
        // without waking again.
        w.DontDestroyOnLoad(keep);
    });
    world.RegisterScene("two", [&](World& w) { AddRecorder(w.CreateObject("Scene2Thing"), j, "s2"); });
    world.LoadScene("one");
    world.Tick(kFrame);
    struct Switch : ComponentOf<Switch> {
        // This component lives on an object that the load removes. Waiting for the frame's end
        // keeps it from being destroyed in the middle of its own Update.
        void Update(float) override { world().LoadScene("two"); }
    };
    world.Find("Scene1Thing")->AddComponent<Switch>();
    world.Tick(kFrame);  // Switch starts
    world.Tick(kFrame);  // asks for the load; it happens after the frame
    EXPECT_EQ(world.activeSceneName(), "two");
    EXPECT_EQ(world.Find("Scene1Thing"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("Scene2Thing"), nullptr);
    EXPECT_TRUE(j.Has("s1:OnDestroy"));
    EXPECT_FALSE(j.Has("keep:OnDestroy"));
    EXPECT_EQ(j.Count("keep:Awake"), 1);
    // One load from the test and one from Switch. Switch disappears with the first scene, so it
    // cannot ask again.
    EXPECT_EQ(world.sceneLoadCount(), 2);
}

TEST(World, UnknownSceneIsLoggedAndIgnored) {
    World world;
    world.RegisterScene("one", [](World& w) { w.CreateObject("X"); });
    world.LoadScene("one");
    // An unregistered name must leave the current scene entirely alone: neither its name nor its
    // objects change.
    world.LoadScene("missing");
    EXPECT_EQ(world.activeSceneName(), "one");
    EXPECT_NE(world.Find("X"), nullptr);
}

TEST(World, HostEventsReachActiveEnabledComponentsOnly) {
    Journal j;  // outlives the world, which still reports while it tears down
    World world;
    AddRecorder(world.CreateObject("On"), j, "on");
    GameObject* off = world.CreateObject("Off");
    AddRecorder(off, j, "off");
    off->SetActive(false);
    Recorder* disabled = AddRecorder(world.CreateObject("Dis"), j, "dis");
    // The two silent cases differ: "off" has its whole object inactive, while here the object
    // stays active and only the component is disabled.
    disabled->SetEnabled(false);
    world.Tick(kFrame);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.SendApplicationQuit();
    EXPECT_TRUE(j.Has("on:Pause"));
    EXPECT_TRUE(j.Has("on:Resume"));
    EXPECT_TRUE(j.Has("on:Quit"));
    EXPECT_FALSE(j.Has("off:Pause"));
    EXPECT_FALSE(j.Has("dis:Pause"));
}

TEST(World, DisabledComponentStopsUpdatingButKeepsItsRoutines) {
    World world;
    struct Counter : ComponentOf<Counter> {
        int updates = 0, ticks = 0;
        void Update(float) override { ++updates; }
        Routine Loop() {
            while (true) {
                // Hands control back once per pass; without it the endless loop would never return
                // to the world.
                co_await NextFrame();
                ++ticks;
            }
        }
    };
    auto* c = world.CreateObject("C")->AddComponent<Counter>();
    c->StartCoroutine(c->Loop());
    world.Tick(kFrame);
    c->SetEnabled(false);
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_EQ(c->updates, 1);
    // All three ticks advance the routine, including the two with the component disabled, whereas
    // Update ran only in the first.
    EXPECT_EQ(c->ticks, 3);
}

TEST(World, ReparentKeepsWorldPosition) {
    World world;
    GameObject* p = world.CreateObject("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 1});
    GameObject* o = world.CreateObject("O");
    o->transform().SetPosition({12, 4, 0});
    // With true the world position is kept and the local one is worked out from the parent: (12 -
    // 10) / 2 = 1 and (4 - 0) / 2 = 2.
    o->transform().SetParent(&p->transform(), true);
    EXPECT_EQ(o->transform().position(), (Vector3{12, 4, 0}));
    EXPECT_EQ(o->transform().localPosition(), (Vector3{1, 2, 0}));
    // With false the local values are kept instead, so without a parent the local (1, 2, 0)
    // becomes the world position.
    o->transform().SetParent(nullptr, false);
    EXPECT_EQ(o->transform().position(), (Vector3{1, 2, 0}));
}

TEST(World, SiblingOrderCanBeChanged) {
    World world;
    GameObject* p = world.CreateObject("P");
    GameObject* a = world.CreateObject("a", p);
    GameObject* b = world.CreateObject("b", p);
    GameObject* c = world.CreateObject("c", p);
    // The order goes from a, b, c to b, c, a, and moving c to the front then gives c, b, a, which
    // leaves a at index 2.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->children()[0].get(), b);
    EXPECT_EQ(p->children()[2].get(), a);
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(p->children()[0].get(), c);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
}

TEST(World, ASiblingMovesToTheIndexGivenWithinItsList) {
    struct Case {
        // The target is the index the object has after the move: a moved from 0 to 3 gives "bcda".
        // Indexes beyond either end are clamped, so b sent to 99 ends up last ("acdb") and c sent
        // to -5 first ("cabd").
        int from, to;
        const char* order;  // the names after the move
    };
    const Case cases[] = {
        {0, 3, "bcda"}, {3, 0, "dabc"},  {1, 2, "acbd"},  {2, 1, "acbd"},
        {2, 2, "abcd"}, {1, 99, "acdb"}, {2, -5, "cabd"},
    };
    for (bool topLevel : {false, true}) {
        for (const Case& k : cases) {
            World world;
            GameObject* p = topLevel ? nullptr : world.CreateObject("P");
            GameObject* made[4];
            for (int i = 0; i < 4; ++i) made[i] = world.CreateObject(std::string(1, char('a' + i)), p);
            const auto& list = p ? p->children() : world.roots();
            const int base = static_cast<int>(list.size()) - 4;  // the world may hold its own roots first
            // Targets count from the first of the four test objects, so the roots before them are
            // added. A negative target is passed on unchanged, since adding the base could turn it
            // into a valid index.
            made[k.from]->transform().SetSiblingIndex(k.to < 0 ? k.to : base + k.to);
            std::string order;
            for (size_t i = static_cast<size_t>(base); i < list.size(); ++i) order += list[i]->name();
            EXPECT_EQ(order, k.order) << k.from << "->" << k.to << (topLevel ? " top level" : "");
            // Checks the reverse direction too: each object must report the index at which its
            // letter is found. In "bcda", a must report 3.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(made[i]->transform().GetSiblingIndex() - base,
                          static_cast<int>(order.find(char('a' + i))));
        }
    }
}

TEST(World, APointGoesToAnObjectsFrameAndBack) {
    struct Case {
        const char* name;
        Vector3 parentScale;
        float parentDegrees;
        Vector3 scale;
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, {1, 1, 1}},
        {"scaled", {2, 0.5f, 1}, 0, {1, 3, 1}},
        {"mirrored and turned", {-1, 1, 1}, 30, {0.25f, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* p = world.CreateObject("P");
        p->transform().SetLocalPosition({3, -2, 1});
        p->transform().SetLocalScale(c.parentScale);
        p->transform().SetLocalRotation({c.parentDegrees});
        GameObject* o = world.CreateObject("O", p);
        o->transform().SetLocalPosition({1, 2, 0});
        o->transform().SetLocalScale(c.scale);
        const Vector3 local{0.5f, -1.5f, 0};
        // In the "scaled" case the point (0.5, -1.5) is scaled to (0.5, -4.5) and moved to (1.5,
        // -2.5) in the parent; the parent scales it to (3, -1.25) and moves it to (6, -3.25). The
        // inverse has to undo these steps in the opposite order.
        const Vector3 back = o->transform().InverseTransformPoint(o->transform().TransformPoint(local));
        // Compared with a tolerance because the turn and the scales go through floating-point
        // rounding.
        EXPECT_NEAR(back.x, local.x, 1e-5) << c.name;
        EXPECT_NEAR(back.y, local.y, 1e-5) << c.name;
    }
    // A flattened axis has no inverse: the point reads 0 along it.
    World world;
    GameObject* flat = world.CreateObject("Flat");
    flat->transform().SetLocalScale({0, 2, 1});
    // Along y the scale of 2 turns 4 into 2. Along x the scale is 0, and a plain division would
    // give infinity instead of the 0 expected here.
    const Vector3 local = flat->transform().InverseTransformPoint({5, 4, 0});
    EXPECT_EQ(local.x, 0);
    EXPECT_EQ(local.y, 2);
}

}  // namespace
}  // namespace nc

namespace nc {
namespace {

// A second copy of a single instance removes its own object while it wakes.
struct Single : ComponentOf<Single> {
    // Shared by all worlds in the process, so it must be cleared when its owner goes; otherwise
    // the next world would compare against a dead component.
    static inline Single* instance = nullptr;
    void Awake() override {
        if (instance && instance != this) {
            // Outside a frame this destroys the component that is running, so no member may be
            // touched afterwards and the method returns at once.
            world().Destroy(&gameObject());
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        // The rejected copy is destroyed as well. Without this test it would clear the pointer
        // that still belongs to the first one.
        if (instance == this) instance = nullptr;
    }
};

TEST(World, AComponentMayDestroyItsObjectWhileWaking) {
    {
        // Lives in an inner scope so that its teardown, which calls OnDestroy on the first
        // instance, is over before the last check reads the pointer.
        World world;
        world.CreateObject("First")->AddComponent<Single>();
        GameObject* second = world.CreateObject("Second");
        // Taken before the component is added, because the raw pointer is no longer usable after
        // that call.
        ObjectHandle h = second->handle();
        second->AddComponent<Single>();  // wakes, destroys its object; nothing may touch it after
        EXPECT_EQ(h.Get(), nullptr);
        EXPECT_EQ(world.Find("Second"), nullptr);
        ASSERT_NE(Single::instance, nullptr);
        EXPECT_EQ(Single::instance->gameObject().name(), "First");
    }
    EXPECT_EQ(Single::instance, nullptr);
}

}  // namespace
}  // namespace nc

namespace nc {
namespace {

// A small family: two kinds share an abstract base; a third stands alone.
struct Shape : AbstractComponentOf<Shape> {
    virtual int corners() const = 0;
};
// Naming Shape as the second argument is what makes this kind findable as a Shape as well as a
// Square.
struct Square : ComponentOf<Square, Shape> {
    int corners() const override { return 4; }
};
struct Triangle : ComponentOf<Triangle, Shape> {
    int corners() const override { return 3; }
};
struct Label : ComponentOf<Label> {};

TEST(World, ComponentsAreFoundByTheirOwnKindOrABaseKindOnly) {
    World world;
    GameObject* o = world.CreateObject("Thing");
    o->AddComponent<Label>();
    auto* triangle = o->AddComponent<Triangle>();
    EXPECT_EQ(o->GetComponent<Square>(), nullptr);
    EXPECT_EQ(o->GetComponent<Triangle>(), triangle);
    ASSERT_EQ(o->GetComponent<Shape>(), triangle) << "the first component of the base kind";
    EXPECT_EQ(o->GetComponent<Shape>()->corners(), 3);
    // Component is the base of every kind, so any component on the object satisfies the request.
    EXPECT_NE(o->GetComponent<Component>(), nullptr);
    const GameObject* constObject = o;
    EXPECT_EQ(constObject->GetComponent<const Triangle>(), triangle);

    GameObject* child = world.CreateObject("Child", o);
    auto* square = child->AddComponent<Square>();
    std::vector<Shape*> shapes;
    // The object's own components are searched as well as those below it, and its own come first:
    // the triangle, then the child's square.
    o->GetComponentsInChildren(shapes);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0], triangle);
    EXPECT_EQ(shapes[1], square);
    std::vector<Label*> labels;
    o->GetComponentsInChildren(labels);
    EXPECT_EQ(labels.size(), 1u);
}

// Frame hooks: only what a class overrides is called, its own or a shared base's.
struct Quiet : ComponentOf<Quiet> {};
// Holds the Update for its derived kinds. The log pointer starts null, so it must be set before
// the first Tick.
struct Ticker : AbstractComponentOf<Ticker> {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Update(float) override { log->push_back(name + " update"); }
};
// Overrides nothing itself, yet must still report the update hook, because the override it
// inherits has to be called.
struct LeftTicker : ComponentOf<LeftTicker, Ticker> {};
struct Latecomer : ComponentOf<Latecomer> {
    std::vector<std::string>* log = nullptr;
    void LateUpdate(float) override { log->push_back("late"); }
};

TEST(World, EachFrameCallsTheHooksAClassOverridesInEnablingOrder) {
    // These components are built without an object or a world: which hooks a kind has depends on
    // its class alone.
    EXPECT_EQ(Quiet().FrameHooks(), 0u);
    EXPECT_EQ(LeftTicker().FrameHooks(), unsigned{Component::kHookUpdate});
    EXPECT_EQ(Latecomer().FrameHooks(), unsigned{Component::kHookLateUpdate});

    World world;
    std::vector<std::string> log;
    GameObject* o = world.CreateObject("Thing");
    o->AddComponent<Quiet>();
    // Added ahead of the two tickers on purpose. Its line still comes last, since LateUpdate runs
    // after the updates of the whole frame, whatever the enabling order.
    auto* late = o->AddComponent<Latecomer>();
    late->log = &log;
    for (const char* name : {"a", "b"}) {
        auto* t = o->AddComponent<LeftTicker>();
        t->log = &log;
        t->name = name;
    }
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a update", "b update", "late"}));
    log.clear();
    o->SetActive(false);
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    world.Tick(1.0f / 60.0f);
    // Switching the object back on enables its components in the order they were added, so a stays
    // ahead of b.
    EXPECT_EQ(log, (std::vector<std::string>{"a update", "b update", "late"}));
}

TEST(World, UpdatesKeepEnablingOrderWhileObjectsComeAndGoInAnyPattern) {
    // Objects switched off and on in waves (enough at once for the lists to close their holes),
    // in front, in the middle and at the back: each frame updates exactly the active ones, in the
    // order they were last enabled.
    World world;
    std::vector<std::string> log;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 60; ++i) {
        GameObject* o = world.CreateObject("T" + std::to_string(i));
        auto* t = o->AddComponent<LeftTicker>();
        t->log = &log;
        t->name = std::to_string(i);
        objects.push_back(o);
    }
    std::vector<int> order;  // expected enabling order of the active ones
    for (int i = 0; i < 60; ++i) order.push_back(i);
    // Applies a change to the world and to the expected order alike. An object switched off loses
    // its place, and one switched on again goes to the end, not back to its old position.
    auto set = [&](int i, bool active) {
        if (objects[static_cast<size_t>(i)]->activeSelf() == active) return;  // no change, no new place
        objects[static_cast<size_t>(i)]->SetActive(active);
        order.erase(std::remove(order.begin(), order.end(), i), order.end());
        if (active) order.push_back(i);
    };
    // The first wave is applied before any Tick, so objects 40 to 55 are switched off without ever
    // having updated. In the last of these waves 40 and 51 are already active and keep their
    // places, while 44, 0 and 2 move to the end.
    std::vector<std::pair<std::vector<int>, bool>> waves = {
        {{40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55}, false},
        {{3, 7, 11}, false},
        {{44, 40, 51}, true},
        {{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20}, false},
        {{59, 58}, false},
        {{3, 1, 59, 12, 7}, true},
        {{44, 0, 2}, false},
        {{44, 40, 51, 0, 2}, true},
    };
    // Then nearly everything off and back on in a new order, enough for every list to close up.
    std::vector<int> all, reversed;
    for (int i = 0; i < 60; ++i) all.push_back(i);
    reversed.assign(all.rbegin(), all.rend());
    // Leaves nothing active, so the expected log for both frames of this wave is empty.
    waves.push_back({all, false});
    waves.push_back({{9, 30}, true});
    // 9 and 30 are already on and stay in front, followed by 59, 58 and so on downwards. The next
    // wave removes 30, 5 and 59, so the order then begins 9, 58, 57.
    waves.push_back({reversed, true});
    waves.push_back({{30, 5, 59}, false});
    for (size_t w = 0; w < waves.size(); ++w) {
        SCOPED_TRACE("wave " + std::to_string(w));
        for (int i : waves[w].first) set(i, waves[w].second);
        // The second frame has no changes before it and must repeat the same order, which catches
        // lists left damaged by the first.
        for (int frame = 0; frame < 2; ++frame) {
            log.clear();
            world.Tick(kFrame);
            std::vector<std::string> expected;
            for (int i : order) expected.push_back(std::to_string(i) + " update");
            ASSERT_EQ(log, expected);
        }
    }
}

}  // namespace
}  // namespace nc
