// The cost of one steady frame of the demo scene: headless (scene walk, layout, draw list,
// recording) and with the real GL ES renderer on an offscreen 540 x 960 window, until the
// frame is drawn (llvmpipe here).
// Each reports the operator-new calls per frame, which must stay 0.

#include "content/Content.hpp"
#include "platform/backend/Presentation.hpp"
#include "platform/backend/SdlBackend.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Engine.hpp"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};

void countAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }

void* allocate(std::size_t size) {
    countAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

// Every form is replaced, so that each allocation is freed by its own kind.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
    countAllocation();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace vorlix;

void runDemo(benchmark::State& state, RenderDevice* device, bool finish) {
    content::RegisterContent();
    Engine engine;
    if (device) {
        Presentation::Install(engine, *device);
    } else {
        Presentation::InstallHeadless(engine);
    }
    engine.LoadMainScene("demo");
    engine.Step(60, 1.0f / 60); // pictures decoded and uploaded, labels rendered
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        engine.Tick(1.0f / 60);
        // The software driver draws on its own threads: wait for the picture itself.
        if (finish) glFinish();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void DemoFrameHeadless(benchmark::State& state) {
    Screen::SetSize(540, 960);
    runDemo(state, nullptr, false);
}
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
    runDemo(state, &backend.Device(), true);
}
BENCHMARK(DemoFrameGl)->Unit(benchmark::kMillisecond);

} // namespace
