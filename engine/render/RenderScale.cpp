#include "engine/render/RenderScale.hpp"

#include <algorithm>
#include <iterator>

namespace vorlix {

namespace {
constexpr int STEP_COUNT = static_cast<int>(std::size(RenderScale::STEPS));
}

void RenderScale::SetScreen(int newWidth, int newHeight, float pixelRatio) {
    const bool newDense = pixelRatio >= DENSE_PIXEL_RATIO;
    if (newWidth == width && newHeight == height && newDense == dense) return;
    width = newWidth;
    height = newHeight;
    dense = newDense;
    step = 0;
    settling = true;
    framesInWindow = 0;
    missedInWindow = 0;
}

void RenderScale::Hold(float scale) { held = scale > 0 ? std::clamp(scale, STEPS[STEP_COUNT - 1], STEPS[0]) : 0; }

void RenderScale::Frame(float seconds) {
    if (!dense || held > 0 || step == STEP_COUNT - 1 || seconds > STALL_SECONDS) return;
    if (seconds > FRAME_BUDGET * MISSED_FACTOR) ++missedInWindow;
    if (++framesInWindow < WINDOW_FRAMES) return;
    if (!settling && static_cast<float>(missedInWindow) > MISSED_SHARE * WINDOW_FRAMES) ++step;
    settling = false;
    framesInWindow = 0;
    missedInWindow = 0;
}

float RenderScale::Scale() const {
    if (held > 0) return held;
    return dense ? STEPS[step] : 1.0f;
}

} // namespace vorlix
