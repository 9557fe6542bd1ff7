#include "engine/pictures/Picture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/ResourceRootOverride.hpp"
#include "platform/system/Debug.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <optional>
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Pictures written into a resources folder of their own, reduced for the screen of the engine
// that runs (the test's).
class PictureTest : public ::testing::Test {
protected:
    PictureTest() {
        root = fs::temp_directory_path() / ("vorlix-pictures-" + std::to_string(::getpid()));
        fs::create_directories(root / "ui");
        resourceRoot.emplace(root);
        screen.SetSize(540, 960);
    }
    ~PictureTest() override { fs::remove_all(root); }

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
    std::optional<ResourceRootOverride> resourceRoot;
    Engine engine;
    Screen& screen = engine.GetScreen();
    PictureCache& pictures = PictureCache::Of(engine);
};

// A PNG of any kind libpng writes: `samples` are the file's own samples, row after row.
void writeRawPng(const fs::path& file, int w, int h, int colourType, int depth, bool interlaced,
                 const std::vector<std::uint8_t>& samples, const std::vector<png_color>& palette = {},
                 const std::vector<png_byte>& paletteAlpha = {}) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, w, h, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    const size_t row = samples.size() / static_cast<size_t>(h);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y) rows.push_back(const_cast<png_bytep>(samples.data() + row * static_cast<size_t>(y)));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// Pictures are read a band of rows at a time: every kind of PNG must come out as the same
// RGBA, at full size and reduced, and interlaced ones (read whole) too.
TEST_F(PictureTest, EveryKindOfPngReadsAsItsRgbaPixels) {
    struct Case {
        const char* name;
        int colourType;
        int depth;
        bool interlaced;
        std::vector<std::uint8_t> samples; // 2 x 2
        std::vector<std::uint8_t> rgba;
    };
    const std::vector<png_color> palette{{255, 0, 0}, {0, 0, 255}};
    const std::vector<Case> cases = {
        {"rgb",
         PNG_COLOR_TYPE_RGB,
         8,
         false,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3},
         {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255}},
        {"rgba",
         PNG_COLOR_TYPE_RGBA,
         8,
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"grey",
         PNG_COLOR_TYPE_GRAY,
         8,
         false,
         {0, 100, 200, 255},
         {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 255, 255, 255, 255}},
        {"rgb16",
         PNG_COLOR_TYPE_RGB,
         16,
         false,
         {0xAB, 0, 0xCD, 0, 0xEF, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0},
         {0xAB, 0xCD, 0xEF, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {"palette",
         PNG_COLOR_TYPE_PALETTE,
         8,
         false,
         {0, 1, 1, 0},
         {255, 0, 0, 128, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 128}},
        {"interlaced",
         PNG_COLOR_TYPE_RGBA,
         8,
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("ui/") + c.name;
        writeRawPng(root / (path + ".png"), 2, 2, c.colourType, c.depth, c.interlaced, c.samples,
                    c.colourType == PNG_COLOR_TYPE_PALETTE ? palette : std::vector<png_color>{},
                    c.colourType == PNG_COLOR_TYPE_PALETTE ? std::vector<png_byte>{128} : std::vector<png_byte>{});
        const PicturePtr picture = pictures.Load(path);
        ASSERT_NE(picture, nullptr) << c.name;
        // Reduced for a screen a quarter its size: one pixel, the average of the four.
        screen.SetSize(1, 1);
        Picture::Upload upload;
        ASSERT_TRUE(picture->TakeUpload(upload, true, true)) << c.name;
        ASSERT_EQ(upload.rgba.size(), 4u) << c.name;
        for (int channel = 0; channel < 4; ++channel) {
            const int sum = c.rgba[channel] + c.rgba[4 + channel] + c.rgba[8 + channel] + c.rgba[12 + channel];
            EXPECT_EQ(upload.rgba[channel], (sum + 2) / 4) << c.name << " channel " << channel;
        }
        screen.SetSize(540, 960);
        EXPECT_EQ(picture->Pixels(), c.rgba) << c.name << " at full size";
    }
}

TEST_F(PictureTest, LoadingReadsTheSizeAndAPathThatNamesNoPictureGivesNone) {
    WritePng("ui/icon.png", 64, 32, 0, 0, 64, 32);
    const PicturePtr icon = pictures.Load("ui/icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 64);
    EXPECT_EQ(icon->Height(), 32);
    EXPECT_EQ(pictures.Load("ui/icon"), icon);
    EXPECT_EQ(pictures.Load("ui/none"), nullptr);
    EXPECT_EQ(pictures.Load("../escape"), nullptr);
    ASSERT_EQ(icon->Pixels().size(), 64u * 32 * 4);
    EXPECT_EQ(icon->Pixels()[0], 255);
    EXPECT_EQ(icon->Pixels()[3], 255);
}

TEST_F(PictureTest, AFileThatIsNoPictureIsRefusedAndABrokenOneDrawsNothing) {
    std::ofstream(root / "ui/text.png") << "not a picture at all";
    LogCapture log;
    EXPECT_EQ(pictures.Load("ui/text"), nullptr);
    EXPECT_TRUE(log.Contains("'ui/text' is not a picture"));
    // A PNG header with nothing after it: the size is known, the pixels never come.
    WritePng("ui/whole.png", 8, 8, 0, 0, 8, 8);
    std::string bytes;
    {
        std::ifstream in(root / "ui/whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(root / "ui/cut.png", std::ios::binary) << bytes.substr(0, 40);
    const PicturePtr cut = pictures.Load("ui/cut");
    ASSERT_NE(cut, nullptr);
    Picture::Upload upload;
    EXPECT_FALSE(cut->TakeUpload(upload, true, false));
    EXPECT_TRUE(cut->IsBroken());
    EXPECT_TRUE(cut->Pixels().empty());
}

TEST_F(PictureTest, UploadsAreReducedToTheScreenAndToTheSizeTheyAreDrawnAt) {
    WritePng("ui/backdrop.png", 1080, 1920, 0, 0, 1080, 1920);
    const PicturePtr backdrop = pictures.Load("ui/backdrop");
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

// Each engine keeps its own pictures, reduced for its own screen, whichever engine ran last.
TEST_F(PictureTest, EachEngineHasItsOwnCacheReducedForItsOwnScreen) {
    WritePng("ui/backdrop.png", 1080, 1920, 0, 0, 1080, 1920);
    Engine small;
    small.GetScreen().SetSize(270, 480);
    const PicturePtr ours = pictures.Load("ui/backdrop");
    const PicturePtr theirs = Picture::Load(small, "ui/backdrop");
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(ours, theirs);
    EXPECT_EQ(Picture::Load(small, "ui/backdrop"), theirs);
    Picture::Upload upload;
    ASSERT_TRUE(ours->TakeUpload(upload, true, false));
    EXPECT_EQ(upload.width, 540);
    ASSERT_TRUE(theirs->TakeUpload(upload, true, false));
    EXPECT_EQ(upload.width, 270);
}

// A background decode still waiting when its engine goes is done where it is next asked for.
TEST_F(PictureTest, APictureOutlivesItsEngineWithADecodeLeft) {
    WritePng("ui/card.png", 200, 100, 0, 0, 200, 100);
    PicturePtr card;
    {
        Engine brief;
        PictureCache::Of(brief).SetBackgroundDecoding(true);
        card = Picture::Load(brief, "ui/card");
        ASSERT_NE(card, nullptr);
    }
    Picture::Upload upload;
    ASSERT_TRUE(card->TakeUpload(upload, true, false));
    EXPECT_EQ(upload.width, 200);
    EXPECT_FALSE(card->IsBroken());
}

TEST_F(PictureTest, TransparentMarginsAreCutForTheUiButNotForTiling) {
    WritePng("ui/sun.png", 400, 400, 300, 40, 40, 40);
    const PicturePtr sun = pictures.Load("ui/sun");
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
    pictures.SetBackgroundDecoding(true);
    const PicturePtr card = pictures.Load("ui/card");
    pictures.WaitForDecodes();
    EXPECT_FALSE(card->IsDecoding());
    Picture::Upload upload;
    ASSERT_TRUE(card->TakeUpload(upload, false, false));
    EXPECT_EQ(upload.width, 200);
    // Taken: a second upload (a lost context, a bigger size) is decoded in the background again.
    EXPECT_FALSE(card->TakeUpload(upload, false, false));
    EXPECT_TRUE(card->TakeUpload(upload, true, false));
    // A result nobody takes is let go after a while, and decoded again when needed.
    EXPECT_FALSE(card->TakeUpload(upload, false, false));
    pictures.WaitForDecodes();
    pictures.ReleaseUntakenDecodes(0);
    EXPECT_FALSE(card->TakeUpload(upload, false, false));
    EXPECT_TRUE(card->TakeUpload(upload, true, false));
    EXPECT_EQ(upload.height, 100);
}

// A decode shared out over calls (a band of rows each with a budget nothing fits in) hands over
// what a decode at once would: reduced or not, cut or not; an upload asked for half way through
// finishes it, even without waiting.
TEST_F(PictureTest, ADecodeSharedOutOverCallsGivesWhatOneAtOnceGives) {
    struct Case {
        const char* path;
        int w, h, bx, by, bw, bh;
        bool takeHalfWay;
    };
    const Case cases[] = {
        {"ui/plain", 300, 200, 0, 0, 300, 200, false},        // read into place, bands of rows
        {"ui/halved", 1080, 1920, 40, 60, 1000, 1800, false}, // reduced as it is read
        {"ui/sun", 400, 400, 300, 40, 40, 40, false},         // cut to what shows
        {"ui/taken", 1080, 1920, 0, 0, 1080, 1920, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WritePng(std::string(c.path) + ".png", c.w, c.h, c.bx, c.by, c.bw, c.bh);
        Picture::Upload whole;
        {
            Engine other;
            other.GetScreen().SetSize(540, 960);
            ASSERT_TRUE(Picture::Load(other, c.path)->TakeUpload(whole, true, false));
        }
        const PicturePtr picture = pictures.Load(c.path);
        ASSERT_NE(picture, nullptr);
        int calls = 1;
        bool done = picture->DecodeAhead(1e-9);
        if (c.takeHalfWay) {
            EXPECT_FALSE(done);
        } else {
            while (!done && calls < 10000) {
                done = picture->DecodeAhead(1e-9);
                ++calls;
            }
            EXPECT_TRUE(done);
            EXPECT_GT(calls, 2);
        }
        EXPECT_FALSE(picture->IsDecoding()); // nothing runs behind: the renderer takes it at once
        Picture::Upload shared;
        ASSERT_TRUE(picture->TakeUpload(shared, false, false));
        EXPECT_EQ(shared.width, whole.width);
        EXPECT_EQ(shared.height, whole.height);
        EXPECT_EQ(shared.reduced, whole.reduced);
        EXPECT_EQ(shared.cropped, whole.cropped);
        EXPECT_TRUE(shared.rgba == whole.rgba);
    }
}

} // namespace
} // namespace vorlix
