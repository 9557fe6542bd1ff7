#include "platform/render/Camera.hpp"
#include "platform/render/Picture.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/system/Debug.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Pictures written into a resources folder of their own.
class PictureTest : public ::testing::Test {
protected:
    PictureTest() {
        previous = Resources::Root();
        root = fs::temp_directory_path() / ("vorlix-pictures-" + std::to_string(::getpid()));
        fs::create_directories(root / "ui");
        Resources::SetRoot(root);
        Screen::SetSize(540, 960);
    }
    ~PictureTest() override {
        Picture::SetBackgroundDecoding(false);
        Picture::TrimCache();
        Resources::SetRoot(previous);
        fs::remove_all(root);
    }

    // A w x h PNG: transparent but for an opaque red box at (bx, by) of size bw x bh.
    void WritePng(const std::string& path, int w, int h, int bx, int by, int bw, int bh) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        SDL_Rect box{bx, by, bw, bh};
        SDL_FillRect(s, &box, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(s, (root / path).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    fs::path root;
    fs::path previous;
};

TEST_F(PictureTest, LoadingReadsTheSizeAndAPathThatNamesNoPictureGivesNone) {
    WritePng("ui/icon.png", 64, 32, 0, 0, 64, 32);
    const PicturePtr icon = Picture::Load("ui/icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 64);
    EXPECT_EQ(icon->Height(), 32);
    EXPECT_EQ(Picture::Load("ui/icon"), icon);
    EXPECT_EQ(Picture::Load("ui/none"), nullptr);
    EXPECT_EQ(Picture::Load("../escape"), nullptr);
    ASSERT_EQ(icon->Pixels().size(), 64u * 32 * 4);
    EXPECT_EQ(icon->Pixels()[0], 255);
    EXPECT_EQ(icon->Pixels()[3], 255);
}

TEST_F(PictureTest, AFileThatIsNoPictureIsRefusedAndABrokenOneDrawsNothing) {
    std::ofstream(root / "ui/text.png") << "not a picture at all";
    LogCapture log;
    EXPECT_EQ(Picture::Load("ui/text"), nullptr);
    EXPECT_TRUE(log.Contains("'ui/text' is not a picture"));
    // A PNG header with nothing after it: the size is known, the pixels never come.
    WritePng("ui/whole.png", 8, 8, 0, 0, 8, 8);
    std::string bytes;
    {
        std::ifstream in(root / "ui/whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(root / "ui/cut.png", std::ios::binary) << bytes.substr(0, 40);
    const PicturePtr cut = Picture::Load("ui/cut");
    ASSERT_NE(cut, nullptr);
    Picture::Upload upload;
    EXPECT_FALSE(cut->TakeUpload(upload, true, false));
    EXPECT_TRUE(cut->IsBroken());
    EXPECT_TRUE(cut->Pixels().empty());
}

TEST_F(PictureTest, UploadsAreReducedToTheScreenAndToTheSizeTheyAreDrawnAt) {
    WritePng("ui/backdrop.png", 1080, 1920, 0, 0, 1080, 1920);
    const PicturePtr backdrop = Picture::Load("ui/backdrop");
    Picture::Upload upload;
    ASSERT_TRUE(backdrop->TakeUpload(upload, true, false));
    EXPECT_EQ(upload.width, 540); // twice the screen: halved once
    EXPECT_EQ(upload.height, 960);
    EXPECT_TRUE(upload.reduced);
    ASSERT_TRUE(backdrop->TakeUpload(upload, true, false, 130, 230));
    EXPECT_EQ(upload.width, 135); // halved while still at least as big as drawn
    EXPECT_EQ(upload.height, 240);
    EXPECT_EQ(backdrop->Width(), 1080); // the picture itself keeps its size
}

TEST_F(PictureTest, TransparentMarginsAreCutForTheUiButNotForTiling) {
    WritePng("ui/sun.png", 400, 400, 300, 40, 40, 40);
    const PicturePtr sun = Picture::Load("ui/sun");
    Picture::Upload upload;
    ASSERT_TRUE(sun->TakeUpload(upload, true, false));
    ASSERT_TRUE(upload.cropped);
    EXPECT_EQ(upload.width, 42); // the box and a pixel of margin each side
    EXPECT_EQ(upload.height, 42);
    EXPECT_FLOAT_EQ(upload.crop[0], 299.0f / 400);
    EXPECT_FLOAT_EQ(upload.crop[1], 39.0f / 400);
    EXPECT_FLOAT_EQ(upload.crop[2], 341.0f / 400);
    EXPECT_FLOAT_EQ(upload.crop[3], 81.0f / 400);
    EXPECT_EQ(upload.rgba[(1 * 42 + 1) * 4 + 0], 255); // the box's first pixel, red and opaque
    EXPECT_EQ(upload.rgba[(1 * 42 + 1) * 4 + 3], 255);
    ASSERT_TRUE(sun->TakeUpload(upload, true, true));
    EXPECT_FALSE(upload.cropped);
    EXPECT_EQ(upload.width, 400);
}

TEST_F(PictureTest, BackgroundDecodingHandsOverTheResultOnceAndStartsAgainWhenLetGo) {
    WritePng("ui/card.png", 200, 100, 0, 0, 200, 100);
    Picture::SetBackgroundDecoding(true);
    const PicturePtr card = Picture::Load("ui/card");
    Picture::WaitForDecodes();
    EXPECT_FALSE(card->IsDecoding());
    Picture::Upload upload;
    ASSERT_TRUE(card->TakeUpload(upload, false, false));
    EXPECT_EQ(upload.width, 200);
    // Taken: a second upload (a lost context, a bigger size) is decoded in the background again.
    EXPECT_FALSE(card->TakeUpload(upload, false, false));
    EXPECT_TRUE(card->TakeUpload(upload, true, false));
    // A result nobody takes is let go after a while, and decoded again when needed.
    EXPECT_FALSE(card->TakeUpload(upload, false, false));
    Picture::WaitForDecodes();
    Picture::ReleaseUntakenDecodes(0);
    EXPECT_FALSE(card->TakeUpload(upload, false, false));
    EXPECT_TRUE(card->TakeUpload(upload, true, false));
    EXPECT_EQ(upload.height, 100);
}

} // namespace
} // namespace vorlix
