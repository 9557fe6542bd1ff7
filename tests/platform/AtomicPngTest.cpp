/*
 * Writes pictures with AtomicPng, loads them back through SDL_image and compares them byte for
 * byte. It also checks that a write cut short keeps the earlier file, and that a new picture gets
 * the permissions the umask allows.
 */
#include "platform/system/AtomicPng.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/GameProcess.hpp"
#include "support/ResultAssertions.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

TEST(AtomicPng, APictureReadsBackPixelForPixelAndAFailedWriteLeavesTheOldOne) {
    const test::TempFolder temp("vorlix-png");
    const fs::path& folder = temp.Path();
    const fs::path file = folder / "shot.png";
    // Two rows of three RGBA pixels, 12 bytes a row. The second row has alphas 40, 80 and 120, so
    // colours scaled by alpha on the way would not match.
    const std::vector<std::uint8_t> pixels = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,   255, 255,
                                              10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    ASSERT_TRUE(test::Succeeded(AtomicPng::Write(file, 3, 2, pixels)));

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the byte order R, G, B, A on any machine, the order of the array above.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 3);
    ASSERT_EQ(rgba->h, 2);
    for (int y = 0; y < 2; ++y) {
        // Rows are stepped by pitch, which may be larger than the 12 bytes of pixels.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        EXPECT_EQ(std::vector<std::uint8_t>(row, row + 12),
                  std::vector<std::uint8_t>(pixels.begin() + y * 12, pixels.begin() + y * 12 + 12));
    }
    SDL_FreeSurface(rgba);

    std::ifstream in(file, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::uint8_t> big(256 * 256 * 4, 7);
    Status error;
    {
        test::FileSizeLimit limit(64);
        error = AtomicPng::Write(file, 256, 256, big);
    }
    ASSERT_TRUE(!error.Ok());
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

// A screenshot is for the user to open, share or attach: not private like a save.
TEST(AtomicPng, APictureHasTheModeOfANewFileOfTheUsers) {
    const test::TempFolder temp("vorlix-png-mode");
    const std::vector<std::uint8_t> pixel = {1, 2, 3, 255};
    // 0666 without the bits of 027 gives 0640. The umask belongs to the whole process, so it is
    // put back before an assertion can leave the test.
    const mode_t before = ::umask(027);
    const auto error = AtomicPng::Write(temp.Path() / "shot.png", 1, 1, pixel);
    ::umask(before);
    ASSERT_TRUE(test::Succeeded(error));
    struct stat info {};
    ASSERT_EQ(::stat((temp.Path() / "shot.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

} // namespace
} // namespace vorlix
