/*
 * Chooses the scene's scale from windows of 90 frame times. Frame fills a window, goes a step
 * coarser when too many of its frames were late, and lets the next window decide whether that step
 * stays. SetScreen starts over for a new size or density, while Hold overrides the choice and
 * leaves the unfinished window as it was.
 */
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
    decided = false;
    meanBeforeStep = 0;
    startWindow(true);
}

void RenderScale::Hold(float scale) { held = scale > 0 ? std::clamp(scale, STEPS[STEP_COUNT - 1], STEPS[0]) : 0; }

void RenderScale::Frame(float seconds) {
    const bool judging = meanBeforeStep > 0;
    if (!dense || held > 0 || decided || (step == STEP_COUNT - 1 && !judging) || seconds > STALL_SECONDS) return;
    if (seconds > FRAME_BUDGET * MISSED_FACTOR) ++missedInWindow;
    secondsInWindow += seconds;
    if (++framesInWindow < WINDOW_FRAMES) return;
    if (settling) {
        startWindow(false);
        return;
    }
    const float mean = secondsInWindow / static_cast<float>(WINDOW_FRAMES);
    // If the frames averaged 25 ms before the step, they must now average 22.5 ms or less, or the
    // step is undone.
    if (judging && mean > meanBeforeStep * (1 - STEP_GAIN)) {
        --step;
        decided = true;
        return;
    }
    meanBeforeStep = 0;
    // 18 late frames of 90 are still accepted; 19 lower the step.
    if (static_cast<float>(missedInWindow) > MISSED_SHARE * WINDOW_FRAMES && step < STEP_COUNT - 1) {
        ++step;
        meanBeforeStep = mean;
        startWindow(false);
        return;
    }
    startWindow(false);
}

void RenderScale::startWindow(bool settle) {
    settling = settle;
    framesInWindow = 0;
    missedInWindow = 0;
    secondsInWindow = 0;
}

float RenderScale::Scale() const {
    if (held > 0) return held;
    return dense ? STEPS[step] : 1.0f;
}

} // namespace vorlix
