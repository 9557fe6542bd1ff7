#include "FirstFrames.hpp"

#include "content/Setups.hpp"
#include "engine/pictures/Picture.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using test::DrawFirstFrames;
using test::FirstFrames;

TEST(FirstFrame, ShowsThePicturesThatAreStillDecodingInTheBackground) {
    const FirstFrames decodedHere = DrawFirstFrames({});
    // The background thread is busy with a big picture when the scene loads its logo and
    // draws it: the logo's decode cannot have finished unless the frame waits for it.
    const FirstFrames decodedBehind = DrawFirstFrames({}, nullptr, nullptr, true);
    ASSERT_GT(decodedHere.width, 0);
    EXPECT_EQ(decodedBehind.texturesAfterFirst, decodedHere.texturesAfterFirst);
    EXPECT_TRUE(decodedBehind.first == decodedHere.first) << "the first frame lacks a picture";
}

TEST(FirstFrame, TheGamesSplashIsDrawnWithOneProgram) {
    const FirstFrames splash = DrawFirstFrames({}, "Splash", &content::RegisterSplash);
    ASSERT_GT(splash.width, 0);
    // The card, the glow, the logo and both labels all come from the picture program: a cold
    // start waits for one shader compile before the player sees anything.
    EXPECT_EQ(splash.programsAfterFirst, 1);
    // Its two pictures, the glow and the logo (labels live in the text cache).
    EXPECT_EQ(splash.texturesAfterFirst, 2u);
}

} // namespace
} // namespace vorlix
