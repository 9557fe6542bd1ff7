#include "FirstFrames.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using test::DrawFirstFrames;
using test::FirstFrames;

WindowConfig deferring(bool deferContext) {
    WindowConfig config;
    config.deferContext = deferContext;
    return config;
}

TEST(DeferredContext, AContextMadeAtTheFirstFrameDrawsItAsOneMadeAtOnce) {
    const FirstFrames atOnce = DrawFirstFrames(deferring(false));
    const FirstFrames deferred = DrawFirstFrames(deferring(true));
    ASSERT_GT(atOnce.width, 0);
    EXPECT_EQ(deferred.width, atOnce.width);
    EXPECT_EQ(deferred.height, atOnce.height);
    // The logo was decoded before there was a context and uploaded in the same frame.
    EXPECT_EQ(deferred.texturesAfterFirst, atOnce.texturesAfterFirst);
    EXPECT_GE(deferred.texturesAfterFirst, 1u);
    EXPECT_TRUE(deferred.first == atOnce.first) << "the first frames differ";
}

TEST(DeferredContext, WorkSharedOutOverFramesDrawsNothingUntilItIsDoneThenTheSameFirstFrame) {
    const FirstFrames atOnce = DrawFirstFrames(deferring(false));
    // A budget no picture or label fits in: one of them a frame.
    WindowConfig shared = deferring(true);
    shared.deferredWorkMsPerFrame = 1e-6;
    const FirstFrames deferred = DrawFirstFrames(shared);
    ASSERT_GT(atOnce.width, 0);
    EXPECT_EQ(atOnce.framesBeforeFirst, 0);
    // The logo a band of rows a frame, then a label a frame; the frame that prepares the last
    // one draws.
    EXPECT_GT(deferred.framesBeforeFirst, 2);
    EXPECT_EQ(deferred.texturesAfterFirst, atOnce.texturesAfterFirst);
    EXPECT_TRUE(deferred.first == atOnce.first) << "the first frames differ";
    EXPECT_TRUE(deferred.second == atOnce.second) << "the second frames differ";
}

TEST(DeferredContext, TheFirstFrameDrawsPlainColoursWithThePictureProgramAndTheSamePixels) {
    const FirstFrames frames = DrawFirstFrames(deferring(false));
    ASSERT_GT(frames.width, 0);
    // Pictures and labels, and the rounded glow: no program of its own for the plain card.
    EXPECT_EQ(frames.programsAfterFirst, 2);
    // The next frame has the plain-colour program, and the card looks the same with it.
    EXPECT_EQ(frames.programsAfterSecond, 3);
    EXPECT_TRUE(frames.second == frames.first) << "the plain colours differ between the two programs";
}

} // namespace
} // namespace vorlix
