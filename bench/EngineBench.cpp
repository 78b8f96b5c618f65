// Engine frame overhead: 2,000 active objects with an update each and 500 live routines.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/HeadlessHost.h"

namespace {

struct Mover : nc::ComponentOf<Mover> {
    float t = 0;
    void Update(float dt) override {
        t += dt;
        transform().SetLocalPosition({t, 0, 0});
    }
    // Never returns, so a single start keeps the routine live through the timed frames.
    nc::Routine Loop(float period) {
        while (true) co_await nc::WaitSeconds(period);
    }
    nc::Routine EveryFrame() {
        while (true) co_await nc::NextFrame();
    }
};

void BM_EngineFrame_2000Objects_500Routines(benchmark::State& state) {
    nc::HeadlessHost host;
    nc::World& world = host.world();
    for (int i = 0; i < 2000; ++i) {
        auto* m = world.CreateObject("Obj" + std::to_string(i))->AddComponent<Mover>();
        // The first 250 wait 0.08 to 0.129 s, five objects to each period (i = 49 gives 0.129, i =
        // 50 is back at 0.08), which staggers their wakes; the next 250 resume every frame, and
        // the other 1,500 only update.
        if (i < 250)
            m->StartCoroutine(m->Loop(0.08f + 0.001f * static_cast<float>(i % 50)));
        else if (i < 500)
            m->StartCoroutine(m->EveryFrame());
    }
    // Untimed frames first, so the cost of starting objects and routines stays out of the figure.
    host.Step(60);
    for (auto _ : state) host.Step();
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["routines"] = static_cast<double>(world.scheduler().LiveCount());
}
BENCHMARK(BM_EngineFrame_2000Objects_500Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
