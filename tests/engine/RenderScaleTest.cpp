#include "engine/render/RenderScale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace vorlix {
namespace {

// A browser shows a frame at the first refresh after its work is done.
float paced(float work) { return std::ceil(work / RenderScale::FRAME_BUDGET - 1e-4f) * RenderScale::FRAME_BUDGET; }

// A frame whose cost follows the scene's pixels (unpaced, as a desktop window runs).
float byPixels(const RenderScale& scale) { return 0.04f * scale.Scale() * scale.Scale(); }

TEST(RenderScale, SlowFramesOnADenseScreenLowerItStepByStepToHalfThePixelsAndNoFurther) {
    RenderScale scale;
    scale.SetScreen(1170, 2532, 3);
    EXPECT_EQ(scale.Scale(), 1.0f);
    std::vector<float> seen;
    for (int i = 0; i < 20 * RenderScale::WINDOW_FRAMES; ++i) {
        scale.Frame(byPixels(scale));
        if (seen.empty() || seen.back() != scale.Scale()) seen.push_back(scale.Scale());
    }
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.85f, 0.7072f}));
    EXPECT_GE(scale.Scale() * scale.Scale(), 0.5f);
    // Another screen starts again at full resolution, and its first frames are not judged.
    scale.SetScreen(2532, 1170, 3);
    EXPECT_EQ(scale.Scale(), 1.0f);
    for (int i = 0; i < RenderScale::WINDOW_FRAMES; ++i) scale.Frame(byPixels(scale));
    EXPECT_EQ(scale.Scale(), 1.0f);
    for (int i = 0; i < RenderScale::WINDOW_FRAMES; ++i) scale.Frame(byPixels(scale));
    EXPECT_EQ(scale.Scale(), 0.85f);
}

TEST(RenderScale, AStepThatDoesNotMakeTheFramesQuickerIsUndoneAndTheScaleStays) {
    struct Case {
        std::string what;
        float (*work)(float scale);
        std::vector<float> seen;
    };
    const std::vector<Case> cases = {
        // The copy up to the screen costs what the coarser scene saves.
        {"slow frames whatever the scale", [](float) { return paced(0.025f); }, {1.0f, 0.85f, 1.0f}},
        {"a first step that pays, a second that does not",
         [](float s) { return paced(s < 0.8f ? 0.025f : 0.005f + 0.03f * s * s); },
         {1.0f, 0.85f, 0.7072f, 0.85f}},
    };
    for (const Case& c : cases) {
        RenderScale scale;
        scale.SetScreen(1170, 2532, 3);
        std::vector<float> seen;
        for (int i = 0; i < 40 * RenderScale::WINDOW_FRAMES; ++i) {
            scale.Frame(c.work(scale.Scale()));
            if (seen.empty() || seen.back() != scale.Scale()) seen.push_back(scale.Scale());
        }
        EXPECT_EQ(seen, c.seen) << c.what;
        // A new screen is judged afresh.
        scale.SetScreen(2532, 1170, 3);
        for (int i = 0; i < 2 * RenderScale::WINDOW_FRAMES; ++i) scale.Frame(c.work(scale.Scale()));
        EXPECT_EQ(scale.Scale(), 0.85f) << c.what;
    }
}

TEST(RenderScale, FramesThatKeepTheirBudgetStallsAndOrdinaryScreensStayAtFullResolution) {
    struct Case {
        std::string what;
        float pixelRatio;
        std::vector<float> frames; // repeated
    };
    const std::vector<Case> cases = {
        {"frames in budget", 3, {paced(0.012f)}},
        {"a missed frame now and then", 3, {paced(0.012f), paced(0.012f), paced(0.012f), paced(0.012f), paced(0.02f)}},
        {"stalls between quick frames", 2, {paced(0.01f), 0.5f}},
        {"slow frames on a screen of one pixel a point", 1, {paced(0.03f)}},
    };
    for (const Case& c : cases) {
        RenderScale scale;
        scale.SetScreen(1080, 1920, c.pixelRatio);
        for (int i = 0; i < 10 * RenderScale::WINDOW_FRAMES; ++i) scale.Frame(c.frames[i % c.frames.size()]);
        EXPECT_EQ(scale.Scale(), 1.0f) << c.what;
    }
}

TEST(RenderScale, AFrameCostThatCrossesTheBudgetSettlesOnceAndDoesNotPump) {
    // The scene's cost grows with its pixels: at full resolution it misses every other
    // refresh, one step down it keeps them all, which must not tempt the scale back up.
    RenderScale scale;
    scale.SetScreen(1170, 2532, 3);
    std::set<float> after;
    for (int i = 0; i < 200 * RenderScale::WINDOW_FRAMES; ++i) {
        const float s = scale.Scale();
        const float work = 0.004f + 0.015f * s * s * (i % 2 == 0 ? 1.0f : 0.9f);
        scale.Frame(paced(work));
        if (i > 10 * RenderScale::WINDOW_FRAMES) after.insert(scale.Scale());
    }
    EXPECT_EQ(after, (std::set<float>{0.85f}));
}

TEST(RenderScale, AHeldScaleIsKeptWithinItsRangeWhateverTheFrames) {
    RenderScale scale;
    scale.SetScreen(1170, 2532, 3);
    scale.Hold(1);
    for (int i = 0; i < 10 * RenderScale::WINDOW_FRAMES; ++i) scale.Frame(paced(0.05f));
    EXPECT_EQ(scale.Scale(), 1.0f);
    scale.Hold(0.1f);
    EXPECT_EQ(scale.Scale(), 0.7072f);
    scale.Hold(0);
    for (int i = 0; i < 10 * RenderScale::WINDOW_FRAMES; ++i) scale.Frame(byPixels(scale));
    EXPECT_EQ(scale.Scale(), 0.7072f);
}

} // namespace
} // namespace vorlix
