#include "app/GameApp.hpp"

#include "content/Content.hpp"
#include "platform/scene/Engine.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vorlix {

namespace {
// A frame longer than this (a stall, a breakpoint) counts as this long.
constexpr float MAX_REAL_FRAME = 0.1f;
constexpr float TARGET_FRAME = 1.0f / 60.0f;
} // namespace

int RunGame(const AppOptions& options) {
    content::RegisterContent();
    Engine engine;
    engine.LoadMainScene(content::MAIN_SCENE);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        float dt;
        if (options.fixedDt) {
            dt = *options.fixedDt;
        } else {
            auto now = Clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), MAX_REAL_FRAME);
            last = now;
        }
        engine.Tick(dt);
        if (!options.fixedDt || !options.headless) {
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<float>(TARGET_FRAME)));
        }
    }
    return 0;
}

} // namespace vorlix
