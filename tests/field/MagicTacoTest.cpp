// The taco's pieces on their own: a spark's path, the chest count that lets tacos come and the
// manager's find-or-create accessor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/MagicTaco.h"
#include "field/TacoManager.h"
#include "platform/HeadlessHost.h"

namespace nc {
namespace {

// Checks the geometry of a spark's path, the chest count read from stored levels, and the lookup
// of the manager in a world. The path is plain arithmetic and needs no host. The other two tests
// first make a HeadlessHost, whose store supplies the Chest_Level keys and whose world holds the
// manager's object.
TEST(MagicTaco, ASparksPathCutsTheLineInThirdsAndBendsItsMiddleTogether) {
    const std::vector<Vector3> path = MagicTaco::SparkPath({-3, -3, 0}, {3, 0, 0}, 0.5f, -0.25f);
    ASSERT_EQ(path.size(), 4u);
    // The line's thirds are (-1, -2) and (1, -1). Adding the bend (0.5, -0.25) to both gives
    // (-0.5, -2.25) and (1.5, -1.25), while the ends stay put.
    const Vector3 expected[] = {{-3, -3, 0}, {-0.5f, -2.25f, 0}, {1.5f, -1.25f, 0}, {3, 0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-5) << i;
        EXPECT_EQ(path[i].z, 0) << i;
    }
}

TEST(TacoManager, OnlyTheFirstNineSlotsWithALevelCount) {
    struct Case {
        const char* name;
        std::vector<int> levels;  // Chest_Level0, 1, ...
        int expected;
    };
    const Case cases[] = {
        {"none stored", {}, 0},
        {"six levelled", {1, 1, 1, 1, 1, 1}, 6},
        {"a gap", {5, 0, 3, 0, 1}, 3},
        {"a tenth slot beyond the nine", {1, 1, 1, 1, 1, 0, 0, 0, 0, 7}, 5},
        {"a broken negative level", {1, 1, 1, 1, 1, -4}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A host per case keeps the stored levels apart: slot 5 of the six-level case would
        // otherwise still count in the gap case and make it 4.
        HeadlessHost host;
        for (size_t i = 0; i < c.levels.size(); ++i)
            host.store().SetInt("Chest_Level" + std::to_string(i), c.levels[i]);
        EXPECT_EQ(TacoManager::ChestCount(), c.expected);
    }
}

TEST(TacoManager, InstanceFindsTheManagerOrMakesOneOnItsObject) {
    HeadlessHost host;
    World& world = host.world();
    TacoManager* made = TacoManager::Instance(world);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), TacoManager::kObjectName);
    EXPECT_EQ(TacoManager::Instance(world), made) << "found, not made again";
    EXPECT_EQ(made->Create_Taco(), nullptr) << "a manager without a template makes no taco";
}

}  // namespace
}  // namespace nc
