// A frame in steady state allocates nothing: updates, routines of every wait kind, repeating
// calls, physics bodies and held touches.
#include <gtest/gtest.h>

#include "platform/HeadlessHost.h"
#include "platform/UIRect.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

struct Busy : ComponentOf<Busy> {
    float t = 0;
    int ticks = 0;
    bool ReceivesPointer() const override { return true; }
    void Update(float dt) override {
        t += dt;
        transform().SetLocalPosition({t, 0, 0});
    }
    Routine Timed() {
        while (true) {
            co_await WaitSeconds(0.08f);
            ++ticks;
        }
    }
    Routine Framed() {
        while (true) {
            co_await NextFrame();
            co_await EndOfFrame();
        }
    }
    Routine Until() {
        auto even = [this] { return ticks % 2 == 0; };
        while (true) co_await WaitUntil(even);
    }
};

TEST(SteadyFrame, AllocatesNothing) {
    HeadlessHost host;
    World& world = host.world();
    std::vector<Busy*> all;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = world.CreateObject("Obj" + std::to_string(i));
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<Rigidbody2D>()->gravityScale = 0;
        all.push_back(o->AddComponent<Busy>());
    }
    for (int i = 0; i < 100; ++i) {
        all[i]->StartCoroutine(all[i]->Timed());
        all[i + 100]->StartCoroutine(all[i + 100]->Framed());
        all[i + 200]->StartCoroutine(all[i + 200]->Until());
        all[i]->InvokeRepeating("Rep", 0.1f, 0.15f, [] {});
    }
    host.TouchDown({0, 0, 0});  // a finger held down through the run
    host.Step(120);             // warm up: queues and lists reach their sizes

    size_t before = test::AllocationCount();
    host.Step(600);
    size_t after = test::AllocationCount();
    EXPECT_EQ(after - before, 0u);
    EXPECT_GT(all[0]->ticks, 100);
}

}  // namespace
}  // namespace nc
