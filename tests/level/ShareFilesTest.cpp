/*
 * Drives ShareFiles::Save with small pictures in temporary folders and looks at what ends up on
 * disk. A save makes a PNG, plus a replay file when a run's code is given, inside a Vorlix folder
 * below the given pictures folder. One test saves twice with the same time stamp and expects a
 * fresh name; the other puts a symbolic link in the way and expects an error with the link's
 * target unchanged.
 */
#include "level/share/ShareFiles.hpp"

#include "support/GameProcess.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

constexpr int W = 4;
constexpr int H = 5;

// Four bytes a pixel, so 4 x 5 pixels take 80 bytes; the fourth byte carries the shade too.
std::vector<std::uint8_t> picture(std::uint8_t shade) { return std::vector<std::uint8_t>(W * H * 4, shade); }

std::string text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The size of a PNG file, or 0 x 0 when it is none.
std::pair<int, int> pngSize(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {0, 0};
    const std::pair<int, int> size{loaded->w, loaded->h};
    SDL_FreeSurface(loaded);
    return size;
}

TEST(ShareFiles, ACardGoesIntoItsFolderUnderANewNameEachTime) {
    const test::TempFolder folder("vorlix-share");
    const fs::path pictures = folder.Path() / "Pictures";
    // An empty code means there is no run to keep, so Replay stays empty.
    const auto first = ShareFiles::Save(pictures, "20270104-203000", W, H, picture(10), "");
    ASSERT_TRUE(first.Ok()) << first.Error();
    EXPECT_EQ(first->Picture, pictures / "Vorlix" / "vorlix-20270104-203000.png");
    EXPECT_TRUE(first->Replay.empty());
    EXPECT_EQ(pngSize(first->Picture), std::make_pair(W, H));

    // The same second again: the first card stays as it was.
    const auto before = fs::file_size(first->Picture);
    // Picture and replay share the suffix: the replay takes -2 as well, although no replay of the
    // first name exists.
    const auto second = ShareFiles::Save(pictures, "20270104-203000", W, H, picture(200), "1.CODE");
    ASSERT_TRUE(second.Ok()) << second.Error();
    EXPECT_EQ(second->Picture, pictures / "Vorlix" / "vorlix-20270104-203000-2.png");
    EXPECT_EQ(second->Replay, pictures / "Vorlix" / "vorlix-20270104-203000-2.vorlix-replay");
    EXPECT_EQ(text(second->Replay), "1.CODE\n");
    EXPECT_EQ(fs::file_size(first->Picture), before);
    EXPECT_EQ(pngSize(second->Picture), std::make_pair(W, H));
}

TEST(ShareFiles, APlantedLinkIsRefusedAndWhatItLeadsToIsUntouched) {
    struct Case {
        const char* name;
        const char* planted; ///< under Pictures/, a link to the victim
        const char* code;
    };
    const Case cases[] = {
        {"at the picture's name", "Vorlix/vorlix-20270104-203000.png", ""},
        {"at the run's name beside it", "Vorlix/vorlix-20270104-203000.vorlix-replay", "1.CODE"},
        {"at the folder", "Vorlix", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder("vorlix-share-link");
        const fs::path pictures = folder.Path() / "Pictures";
        fs::create_directories(pictures / "Vorlix");
        const fs::path victim = folder.Path() / "victim";
        // Compared as a std::string, because == on two char pointers would compare addresses.
        const bool folderLink = std::string(c.planted) == "Vorlix";
        if (folderLink) {
            // The folder is still empty, so remove succeeds and frees its name for the link.
            fs::remove(pictures / "Vorlix");
            fs::create_directories(victim);
            fs::create_directory_symlink(victim, pictures / c.planted);
        } else {
            std::ofstream(victim) << "keep me";
            fs::create_symlink(victim, pictures / c.planted);
        }
        const auto saved = ShareFiles::Save(pictures, "20270104-203000", W, H, picture(10), c.code);
        ASSERT_FALSE(saved.Ok());
        EXPECT_NE(saved.Error().find("refused"), std::string::npos) << saved.Error();
        if (folderLink) {
            EXPECT_TRUE(fs::is_empty(victim));
        } else {
            EXPECT_EQ(text(victim), "keep me");
            // Nothing written beside the link either.
            for (const auto& entry : fs::directory_iterator(pictures / "Vorlix")) {
                // is_symlink looks at the entry itself. In the replay case a picture saved before
                // the refusal would show up here as a regular file.
                EXPECT_TRUE(entry.is_symlink()) << entry.path();
            }
        }
    }
}

} // namespace
} // namespace vorlix
