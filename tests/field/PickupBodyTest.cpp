// The coin's and the key's arc comes from their template's body: the same throw flies lower on
// a heavier body or under stronger gravity.
#include <gtest/gtest.h>

#include <algorithm>

#include "field/Coin.h"
#include "field/MagicKey.h"
#include "platform/HeadlessHost.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Widgets.h"

namespace nc {
namespace {

struct Body {
    float mass, gravityScale;
};

// How high the pickup rises above where it was thrown from.
template <class Pickup>
float Rise(Body body, void (Pickup::*pop)()) {
    HeadlessHost host;
    GameObject* o = host.world().CreateObject("Pickup");
    o->AddComponent<SpriteRenderer>();
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->mass = body.mass;
    rb->gravityScale = body.gravityScale;
    auto* pickup = o->AddComponent<Pickup>();
    Random::InitState(17);  // the same throw for every body
    (pickup->*pop)();
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        host.Step();
        highest = std::max(highest, o->transform().position().y);
    }
    return highest;
}

TEST(PickupBody, TheTemplatesMassAndGravityShapeTheArc) {
    // The rise goes with speed squared over gravity: half the speed from twice the mass gives a
    // quarter of the height, twice the gravity half of it.
    const struct Case {
        Body body;
        float ratio;
    } cases[] = {{{2, 1}, 0.25f}, {{1, 2}, 0.5f}, {{0.5f, 1}, 4.0f}, {{2, 0.5f}, 0.5f}};
    const float coin = Rise<Coin>({1, 1}, &Coin::Pop);
    const float key = Rise<MagicKey>({1, 1}, &MagicKey::Pop2);
    ASSERT_GT(coin, 0.2f);
    ASSERT_GT(key, 0.2f);
    for (const Case& c : cases) {
        EXPECT_NEAR(Rise<Coin>(c.body, &Coin::Pop) / coin, c.ratio, 0.05f * c.ratio)
            << c.body.mass << " " << c.body.gravityScale;
        EXPECT_NEAR(Rise<MagicKey>(c.body, &MagicKey::Pop2) / key, c.ratio, 0.05f * c.ratio)
            << c.body.mass << " " << c.body.gravityScale;
    }
}

}  // namespace
}  // namespace nc
