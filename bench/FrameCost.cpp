// The cost of one steady frame of the demo scene: headless (scene walk, layout, draw list,
// recording) and with the real GL ES renderer on an offscreen 540 x 960 window, until the
// frame is drawn (llvmpipe here).
// Each reports the operator-new calls per frame, which must stay 0.

#include "bench/support/AllocationCounter.hpp"
#include "content/Content.hpp"
#include "engine/backend/Presentation.hpp"
#include "engine/backend/SdlBackend.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Engine.hpp"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vorlix;

void runDemo(benchmark::State& state, Backend* backend, bool finish) {
    Engine engine;
    content::RegisterContent(engine);
    if (backend) {
        backend->SetScreen(engine.GetScreen());
        Presentation::Install(engine, backend->Device());
    } else {
        Presentation::InstallHeadless(engine);
    }
    engine.LoadMainScene("demo");
    engine.Step(60, 1.0f / 60); // pictures decoded and uploaded, labels rendered
    const bench::AllocationCounter allocations;
    for (auto _ : state) {
        engine.Tick(1.0f / 60);
        // The software driver draws on its own threads: wait for the picture itself.
        if (finish) glFinish();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()),
                                                        benchmark::Counter::kAvgIterations);
}

void DemoFrameHeadless(benchmark::State& state) { runDemo(state, nullptr, false); }
BENCHMARK(DemoFrameHeadless)->Unit(benchmark::kMicrosecond);

void DemoFrameGl(benchmark::State& state) {
    SdlBackend backend;
    WindowConfig config;
    config.offscreen = true;
    std::string error;
    if (!backend.Open(config, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    runDemo(state, &backend, true);
}
BENCHMARK(DemoFrameGl)->Unit(benchmark::kMillisecond);

} // namespace
