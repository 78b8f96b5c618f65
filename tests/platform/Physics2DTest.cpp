// Bodies under gravity, forces and drag, and the circle query that area damage uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/World.h"

namespace nc {
namespace {

// Carries its sign: the formulas below add it, and falling bodies are expected to end below zero.
constexpr float kG = Physics2D::kGravity;

// Makes an object with a body at a world position. The position is set after the parent is
// attached, so `at` means the same place under any parent. The world owns the object; the pointer
// is good until the object is destroyed or the world ends.
Rigidbody2D* MakeBody(World& world, Vector3 at, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject("Body", parent);
    o->transform().SetPosition(at);
    return o->AddComponent<Rigidbody2D>();
}

// Steps the world by frames of `seconds` until `total` seconds of game time have passed.
void RunFor(World& world, float seconds, double total) {
    // The small slack keeps rounding in the summed clock from adding a frame. The run can still
    // pass `total` by part of a frame, so callers take t from the clock and not from the number
    // they asked for.
    const double end = world.clock().TimeSeconds() + total - 1e-9;
    while (world.clock().TimeSeconds() < end) world.Tick(seconds);
}

// --- bodies -------------------------------------------------------------------------------

TEST(Rigidbody2D, FollowsTheParabolaAtAnyFrameRate) {
    const Vector2 v0{2, 5};
    const float gravityScale = 0.5f;
    // A step that moved the body by its old or its new velocity alone would miss the parabola by g
    // * t * dt / 2. At 30 frames a second over 1.5 seconds that is 0.025 g, and it would change
    // with the frame rate. Matching at all three rates needs the half-a-t-squared term in each
    // step.
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        World world;
        Rigidbody2D* body = MakeBody(world, {1, 2, 3});
        body->velocity = v0;
        body->gravityScale = gravityScale;
        RunFor(world, 1 / fps, 1.5);
        const double t = world.clock().TimeSeconds();
        const double g = kG * gravityScale;
        const Vector3 p = body->transform().position();
        EXPECT_NEAR(p.x, 1 + v0.x * t, 1e-4) << fps;
        EXPECT_NEAR(p.y, 2 + v0.y * t + 0.5 * g * t * t, 1e-4) << fps;
        // Motion is in the plane, so the depth given at the start has to come through untouched.
        EXPECT_EQ(p.z, 3) << fps;
        EXPECT_NEAR(body->velocity.y, v0.y + g * t, 1e-4) << fps;
        EXPECT_FLOAT_EQ(body->velocity.x, v0.x) << fps;
    }
}

TEST(Rigidbody2D, AnImpulseChangesVelocityByForceOverMass) {
    // `divisor` is the mass the body should act as having. It differs from `mass` only in the rows
    // with 0 and -3.
    struct Case {
        float mass, divisor;
    };
    // A mass of zero or less counts as 1.
    const Case cases[] = {{1, 1}, {2, 2}, {0.5f, 0.5f}, {0, 1}, {-3, 1}};
    for (const Case& c : cases) {
        World world;
        Rigidbody2D* body = MakeBody(world, {});
        body->mass = c.mass;
        // Starting from a velocity other than zero shows that the impulse adds to it: with mass 2,
        // x becomes 1 + 4 / 2 = 3.
        body->velocity = {1, 1};
        // An impulse changes the velocity inside the call, so no tick is needed before the check.
        body->AddForce({4, 6}, ForceMode2D::Impulse);
        EXPECT_FLOAT_EQ(body->velocity.x, 1 + 4 / c.divisor) << c.mass;
        EXPECT_FLOAT_EQ(body->velocity.y, 1 + 6 / c.divisor) << c.mass;
        // Turning is divided by the plain mass as well, with no regard to shape: 90 on a mass of 2
        // gives 45.
        body->AddTorque(90, ForceMode2D::Impulse);
        EXPECT_FLOAT_EQ(body->angularVelocity, 90 / c.divisor) << c.mass;
    }
}

TEST(Rigidbody2D, AForceActsForOneStepOnly) {
    World world;
    Rigidbody2D* body = MakeBody(world, {});
    body->mass = 2;
    // With gravity off, the change in y comes from the force alone.
    body->gravityScale = 0;
    // Without a mode the push is stored and spent by the next tick, unlike the impulse above.
    body->AddForce({8, 0});
    body->AddForce({4, 2});  // forces add up
    world.Tick(0.5f);
    // The sum of 12 on a mass of 2 is an acceleration of 6, which over half a second gives a speed
    // of 3.
    EXPECT_FLOAT_EQ(body->velocity.x, 12 / 2.0f * 0.5f);
    EXPECT_FLOAT_EQ(body->velocity.y, 2 / 2.0f * 0.5f);
    // Starting at rest, the distance is half of a times t squared: 0.5 * 6 * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(body->transform().position().x, 0.5f * 6 * 0.25f);
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(body->velocity.x, 3);  // no further push
    // The second step coasts at 3 for half a second, adding 1.5 to reach 2.25. A force left over
    // from the first step would carry it further.
    EXPECT_FLOAT_EQ(body->transform().position().x, 0.75f + 1.5f);
}

TEST(Rigidbody2D, DragSlowsTowardsTheTerminalSpeedAtAnyFrameRate) {
    const float k = 2;
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        World world;
        Rigidbody2D* body = MakeBody(world, {});
        body->drag = k;
        body->velocity = {6, 0};
        RunFor(world, 1 / fps, 1.0);
        const double t = world.clock().TimeSeconds();
        // With drag k the velocity follows dv/dt = g - k * v, which stops changing at g / k.
        const double terminal = kG / k;
        // The share of the starting speed still left, about 0.135 after one second with k = 2. The
        // share 1 - kept of the terminal speed has been gained by then.
        const double kept = std::exp(-k * t);
        EXPECT_NEAR(body->velocity.x, 6 * kept, 1e-4) << fps;
        EXPECT_NEAR(body->velocity.y, terminal * (1 - kept), 1e-4) << fps;
        const Vector3 p = body->transform().position();
        // The positions are the velocity formulas integrated over t. In x, 6 * (1 - 0.135) / 2
        // comes to about 2.59 after one second.
        EXPECT_NEAR(p.x, 6 * (1 - kept) / k, 1e-4) << fps;
        EXPECT_NEAR(p.y, terminal * (t - (1 - kept) / k), 1e-4) << fps;
    }
}

TEST(Rigidbody2D, MovesByWorldUnitsUnderMovedScaledAndTurnedParents) {
    struct Case {
        const char* name;
        Vector3 parentPosition;
        Vector3 parentScale;
        float parentDegrees;
    };
    // Velocity is in world units, so the local step has to undo the parents. Under the scale {2,
    // 0.5}, a world velocity of {3, 4} is {1.5, 8} in local units; under the mirrored parent, the
    // local x runs backwards.
    const Case cases[] = {{"translated", {10, -4, 0}, {1, 1, 1}, 0},
                          {"scaled", {1, 1, 0}, {2, 0.5f, 1}, 0},
                          {"mirrored", {0, 0, 0}, {-1, 1, 1}, 0},
                          {"turned", {3, 0, 0}, {1.5f, 1.5f, 1}, 90}};
    for (const Case& c : cases) {
        World world;
        GameObject* grand = world.CreateObject("Pool");
        grand->transform().SetLocalPosition(c.parentPosition);
        grand->transform().SetLocalScale(c.parentScale);
        grand->transform().SetLocalRotation({c.parentDegrees});
        // A second level lies between the scaled object and the body, so a step that looked only
        // at the direct parent would miss the scale and the turn.
        GameObject* parent = world.CreateObject("Holder", grand);
        parent->transform().SetLocalPosition({0.5f, 0.5f, 0});
        Rigidbody2D* body = MakeBody(world, {1, 2, 0}, parent);
        body->velocity = {3, 4};
        body->angularVelocity = 30;
        RunFor(world, 1 / 60.0f, 1.0);
        const double t = world.clock().TimeSeconds();
        const Vector3 p = body->transform().position();
        EXPECT_NEAR(p.x, 1 + 3 * t, 1e-3) << c.name;
        EXPECT_NEAR(p.y, 2 + 4 * t + 0.5 * kG * t * t, 1e-3) << c.name;
        // The body has no turn of its own at the start, so it begins at its parent's angle: in the
        // turned case, 90 goes to 120 in one second.
        EXPECT_NEAR(body->transform().rotation().zDegrees, c.parentDegrees + 30 * t, 1e-3) << c.name;
    }
}

// Bodies sharing a parent share one read of its chain; a change to the chain between frames,
// or a body turning within the step, must still reach every body under it.
TEST(Rigidbody2D, FollowsAParentChainChangedBetweenFrames) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. `other` is used
        // only by the case that changes parents.
        void (*change)(Transform& parent, Transform& other);
    };
    const Case cases[] = {
        {"rescaled",
         [](Transform& p, Transform&) {
             p.SetLocalScale({2, 0.5f, 1});
         }},
        {"turned", [](Transform& p, Transform&) { p.SetLocalRotation({90}); }},
        {"grandparent rescaled",
         [](Transform& p, Transform&) {
             p.parent()->SetLocalScale({4, 4, 1});
         }},
        {"moved under another", [](Transform& p, Transform& other) { p.SetParent(&other, false); }},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* grand = world.CreateObject("Pool");
        GameObject* other = world.CreateObject("Other");
        // A scale far from 1 makes a stale chain show. A world step of 0.3 in x needs 1.2 local
        // units here; using the old parent's scale would move the body only 0.075.
        other->transform().SetLocalScale({0.25f, 3, 1});
        GameObject* parent = world.CreateObject("Holder", grand);
        Rigidbody2D* first = MakeBody(world, {1, 2, 0}, parent);
        Rigidbody2D* second = MakeBody(world, {-1, 0, 0}, parent);
        for (Rigidbody2D* b : {first, second}) b->velocity = {3, 4};
        // One frame under the old chain comes first, so that anything remembered about it exists
        // before the change.
        world.Tick(0.1f);
        c.change(parent->transform(), other->transform());
        for (Rigidbody2D* b : {first, second}) {
            // Read after the change, so a jump caused by the change itself is not counted as
            // motion. The velocity is read again too, because the second body has already been
            // through one more tick by its turn.
            const Vector3 before = b->transform().position();
            const Vector2 v = b->velocity;
            world.Tick(0.1f);
            const Vector3 after = b->transform().position();
            EXPECT_NEAR(after.x - before.x, v.x * 0.1f, 1e-4) << c.name;
            EXPECT_NEAR(after.y - before.y, v.y * 0.1f + 0.5f * kG * 0.01f, 1e-4) << c.name;
        }
    }
}

TEST(Rigidbody2D, ABodyUnderABodyThatTurnsInTheSameStepMovesInWorldUnits) {
    World world;
    GameObject* turner = world.CreateObject("Turner");
    GameObject* early = world.CreateObject("Early", turner);
    GameObject* late = world.CreateObject("Late", turner);
    late->transform().SetLocalPosition({2, 0, 0});
    // Listed in this order: a child, the parent that turns, a child.
    Rigidbody2D* earlyBody = early->AddComponent<Rigidbody2D>();
    Rigidbody2D* turnerBody = turner->AddComponent<Rigidbody2D>();
    Rigidbody2D* lateBody = late->AddComponent<Rigidbody2D>();
    // Without gravity the turner stays at the origin, so it moves its children only by turning
    // them.
    turnerBody->gravityScale = 0;
    turnerBody->angularVelocity = 900;  // a quarter turn in the first step
    for (Rigidbody2D* b : {earlyBody, lateBody}) b->velocity = {1, 0};
    world.Tick(0.1f);
    // The expected places below are worked out from the turned parent, so they mean nothing unless
    // the full quarter turn took place.
    ASSERT_NEAR(turner->transform().rotation().zDegrees, 90, 1e-4);
    // Each child moved through the world by its own motion, on top of where the turn carried it.
    const float fall = 0.5f * kG * 0.01f;
    // The turn carries the seat from {2, 0} to {0, 2}. The late child, stepped after it, then
    // moves 0.1 along the world's x and falls along the world's y.
    const Vector3 lateSeat = turner->transform().TransformPoint({2, 0, 0});
    EXPECT_NEAR(late->transform().position().x, lateSeat.x + 0.1f, 1e-5);
    EXPECT_NEAR(late->transform().position().y, lateSeat.y + fall, 1e-5);
    // The early child was stepped before the turn, in its parent's unturned frame, then turned.
    const Vector3 earlySeat = turner->transform().TransformPoint({0.1f, fall, 0});
    EXPECT_NEAR(early->transform().position().x, earlySeat.x, 1e-5);
    EXPECT_NEAR(early->transform().position().y, earlySeat.y, 1e-5);
}

TEST(Rigidbody2D, OnlySimulatedBodiesOfActiveObjectsMove) {
    World world;
    Rigidbody2D* off = MakeBody(world, {});
    Rigidbody2D* disabled = MakeBody(world, {});
    Rigidbody2D* parked = MakeBody(world, {});
    Rigidbody2D* moving = MakeBody(world, {});
    off->gameObject().SetActive(false);
    disabled->SetEnabled(false);
    parked->simulated = false;
    // The inactive object and the disabled component leave the list. A body with `simulated` off
    // stays listed and is passed over when stepping, so `parked` and `moving` make two.
    EXPECT_EQ(world.physics().bodyCount(), 2u);
    world.Tick(0.1f);
    for (Rigidbody2D* still : {off, disabled, parked}) {
        EXPECT_EQ(still->transform().position(), Vector3::Zero());
        // The speed stays at zero as well, so no gravity was gathered while the body was off.
        EXPECT_EQ(still->velocity, Vector2{});
    }
    EXPECT_LT(moving->transform().position().y, 0);
    // Switched back on, they fall from where they stood.
    off->gameObject().SetActive(true);
    disabled->SetEnabled(true);
    parked->simulated = true;
    world.Tick(0.1f);
    // Exactly the fall of one first step of 0.1 seconds: the frame they missed is not made up.
    for (Rigidbody2D* b : {off, disabled, parked})
        EXPECT_NEAR(b->transform().position().y, 0.5 * kG * 0.01, 1e-6);
}

TEST(Rigidbody2D, ACopyOfALiveBodyIsListedOnItsOwn) {
    World world;
    Rigidbody2D* original = MakeBody(world, {});
    original->gameObject().AddComponent<CircleCollider2D>();
    // The source is a live object whose parts are already listed. The copy's body and collider
    // have to list themselves, not share or take over those places.
    GameObject* copy = world.Instantiate(original->gameObject());
    EXPECT_EQ(world.physics().bodyCount(), 2u);
    EXPECT_EQ(world.physics().colliderCount(), 2u);
    world.Tick(0.1f);
    EXPECT_LT(copy->transform().position().y, 0) << "the copy falls too";
    // The counts drop at once, before another tick runs.
    world.Destroy(copy);
    EXPECT_EQ(world.physics().bodyCount(), 1u);
    EXPECT_EQ(world.physics().colliderCount(), 1u);
    world.Tick(0.1f);
    // Two ticks of 0.1 make 0.2 seconds, and its square is the 0.04.
    EXPECT_NEAR(original->transform().position().y, 0.5 * kG * 0.04, 1e-5) << "the original is still listed";
    EXPECT_EQ(world.physics().OverlapPoint(original->transform().position().xy()),
              original->gameObject().GetComponent<Collider2D>());
}

// --- circle overlaps ----------------------------------------------------------------------

struct OverlapFixture : ::testing::Test {
    World world;
    std::vector<Collider2D*> found;

    // Position and turn are set in world terms and the scale in local ones. The object has no
    // parent, so the two agree.
    GameObject* Place(const char* name, Vector3 at, float degrees = 0, Vector3 scale = {1, 1, 1}) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetRotation({degrees});
        o->transform().SetLocalScale(scale);
        return o;
    }
    // `found` is reused between calls, so the query has to replace its contents; otherwise a
    // collider hit earlier would still seem to be hit after a miss.
    bool Hits(Collider2D* c, Vector2 center, float radius) {
        world.physics().OverlapCircleAll(center, radius, found);
        return std::find(found.begin(), found.end(), c) != found.end();
    }
};

TEST_F(OverlapFixture, CirclesCountFromTheMomentTheyTouch) {
    auto* c = Place("NPC", {0, 0, 0})->AddComponent<CircleCollider2D>();
    c->radius = 1;
    struct Case {
        Vector2 center;
        float radius;
        bool hit;
    };
    // A hit means the distance between centres is at most the sum of the radii, so 1 + 2 = 3 still
    // counts. On the diagonal, 1 + 1.8 = 2.8 falls short of 2.83 and 1 + 1.9 = 2.9 reaches it. A
    // query radius of zero acts as a point.
    const Case cases[] = {
        {{3, 0}, 2, true},                                 // touching
        {{3.001f, 0}, 2, false},                           // just apart
        {{0, -3}, 2, true},      {{0.2f, 0.1f}, 0, true},  // a point inside
        {{0, 0}, 5, true},                                 // the collider inside the query
        {{-2, -2}, 1.8f, false},                           // the diagonal is 2.83
        {{-2, -2}, 1.9f, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Hits(c, k.center, k.radius), k.hit) << k.center.x << "," << k.center.y << " r" << k.radius;
    // The offset moves the shape and the larger scale stretches the radius.
    c->offset = {1, 0};
    // With the centre at 1 the circles touch at 1 + 1 + 2 = 4. On the left, -2.5 is now 3.5 away
    // and misses, though it would have hit without the offset.
    EXPECT_TRUE(Hits(c, {4, 0}, 2));
    EXPECT_FALSE(Hits(c, {-2.5f, 0}, 2));
    // The scale works on the offset as well: 1 * 0.5 puts the centre at 0.5, while the larger
    // factor, 2, sets the radius.
    c->transform().SetLocalScale({0.5f, 2, 1});
    EXPECT_TRUE(Hits(c, {0.5f + 4, 0}, 2));  // centre at 0.5, radius 2
    EXPECT_FALSE(Hits(c, {0.5f + 4.01f, 0}, 2));
}

TEST_F(OverlapFixture, BoxesCountFromTheMomentTheyTouchTheirNearestEdgeOrCorner) {
    auto* box = Place("NPC", {0, 0, 0})->AddComponent<BoxCollider2D>();
    // The size is the full width and height, so the edges lie at x = -1 and 1 and y = -2 and 2.
    // What counts is the distance from the circle's centre to the nearest point of the box, which
    // is zero inside it.
    box->size = {2, 4};
    struct Case {
        Vector2 center;
        float radius;
        bool hit;
    };
    const Case cases[] = {
        {{3, 0}, 2, true},                               // touching the right edge
        {{3.001f, 0}, 2, false}, {{0, 3}, 1, true},      // touching the top edge
        {{0, 3.001f}, 1, false}, {{0.5f, -1}, 0, true},  // a point inside
        {{2, 3}, 1.42f, true},                           // the corner (1, 2) is 1.414 away
        {{2, 3}, 1.4f, false},  // near the corners a square around the circle would still hit
        {{0, 0}, 0.1f, true},   // the circle inside the box
        {{-20, 0}, 30, true},   // the box inside the circle
    };
    for (const Case& k : cases)
        EXPECT_EQ(Hits(box, k.center, k.radius), k.hit)
            << k.center.x << "," << k.center.y << " r" << k.radius;
}

TEST_F(OverlapFixture, BoxesFollowTheirOffsetScaleAndRotation) {
    // The offset is scaled, then turned, then moved: 0.5 * 2 = 1 along local x points up after the
    // quarter turn, which puts the box's centre at {5, 6}.
    auto* box = Place("NPC", {5, 5, 0}, 90, {2, 1, 1})->AddComponent<BoxCollider2D>();
    box->size = {2, 1};       // 4 x 1 in local units scaled, standing upright once turned
    box->offset = {0.5f, 0};  // one world unit up once turned and scaled
    // The box spans x 4.5..5.5 and y 4..8 in the world.
    EXPECT_TRUE(Hits(box, {5, 8.9f}, 1));
    EXPECT_FALSE(Hits(box, {5, 9.1f}, 1));
    // Each pair of queries sits 0.1 to either side of touching. At the right edge, 6.4 is 0.9 from
    // 5.5 and hits with radius 1, while 6.6 is 1.1 away and misses.
    EXPECT_TRUE(Hits(box, {6.4f, 6}, 1));
    EXPECT_FALSE(Hits(box, {6.6f, 6}, 1));
    EXPECT_TRUE(Hits(box, {5, 3.1f}, 1));
    EXPECT_FALSE(Hits(box, {5, 2.9f}, 1));
}

TEST_F(OverlapFixture, OnlyEnabledCollidersOfLiveActiveObjectsAnswer) {
    auto circle = [&](const char* name, Vector3 at) {
        auto* c = Place(name, at)->AddComponent<CircleCollider2D>();
        c->radius = 0.5f;
        return c;
    };
    CircleCollider2D* shown = circle("NPC_01", {0, 0, 0});
    CircleCollider2D* trigger = circle("NPC_02", {0.5f, 0, 0});
    // A trigger is still found by the query; the flag does not take it out.
    trigger->isTrigger = true;
    auto* box = Place("NPC_03", {0, 0.5f, 0})->AddComponent<BoxCollider2D>();
    CircleCollider2D* hidden = circle("NPC_04", {0, 0, 0});
    hidden->gameObject().SetActive(false);
    CircleCollider2D* disabled = circle("NPC_05", {0, 0, 0});
    disabled->SetEnabled(false);
    GameObject* holder = Place("Off", {0, 0, 0});
    GameObject* child = world.CreateObject("NPC_06", holder);
    child->AddComponent<CircleCollider2D>();
    // Switching off the parent also takes out its child's collider, though the child itself was
    // never switched off.
    holder->SetActive(false);
    GameObject* shape = world.CreateTemplate("NPC_Template");
    shape->AddComponent<CircleCollider2D>();
    circle("Far", {10, 0, 0});

    std::vector<Collider2D*> all = world.physics().OverlapCircleAll({0, 0}, 1);
    // Both lists are sorted by address because the order of the results is not part of what is
    // checked.
    std::sort(all.begin(), all.end());
    std::vector<Collider2D*> expected{shown, trigger, box};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);

    // A copy made from the template joins; one marked for destruction has left.
    GameObject* copy = world.Instantiate(*shape, {0.2f, 0, 0}, {});
    EXPECT_TRUE(Hits(copy->GetComponent<Collider2D>(), {0, 0}, 1));
    // Asks the query in the same Update that destroys the victim, to show that the object stops
    // answering at once and not at the end of the frame.
    struct Killer : ComponentOf<Killer> {
        GameObject* victim = nullptr;
        size_t seen = 0;
        void Update(float) override {
            world().Destroy(victim);
            seen = world().physics().OverlapCircleAll({0, 0}, 1).size();
        }
    };
    // Placed far away and without a collider, so it cannot add to the count it takes.
    auto* killer = Place("Killer", {20, 20, 0})->AddComponent<Killer>();
    killer->victim = &shown->gameObject();
    world.Tick(0.01f);
    EXPECT_EQ(killer->seen, 3u);  // trigger, box and the copy

    EXPECT_EQ(world.physics().OverlapCircleAll({0, 0}, -1, found), 0u);
    // A radius that is not a number fails any ordinary comparison, so a plain test for less than
    // zero would let it through. It has to give no hits as well.
    EXPECT_EQ(world.physics().OverlapCircleAll({0, 0}, std::nanf(""), found), 0u);
}

}  // namespace
}  // namespace nc
