/*
 * Checks how the player's download and pictures folders are found from the text of a user-dirs
 * file. The download cases hand the text and the home folder straight to DownloadDirIn. The
 * pictures cases go through PicturesFolder, so they write a real file in a temporary folder and
 * point HOME and XDG_CONFIG_HOME there.
 */
#include "platform/system/PlayerFiles.hpp"

#include "support/GameProcess.hpp"
#include "support/ScopedEnv.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace vorlix {
namespace {

TEST(PlayerFiles, TheDownloadFolderIsTheOneTheUserDirsFileNames) {
    const std::filesystem::path home = "/home/ada";
    struct Case {
        const char* text;
        const char* folder; ///< null: the file names none
    };
    // $HOME becomes the home passed in. A relative path, a line behind a # and a value without
    // quotes all count as no entry.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n",
         "/home/ada/Telechargements"},
        {"XDG_DOWNLOAD_DIR=\"/srv/downloads\"", "/srv/downloads"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "/home/ada"},
        {"XDG_DOWNLOAD_DIR=\"downloads\"\n", nullptr},
        {"#XDG_DOWNLOAD_DIR=\"$HOME/x\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr},
        {"XDG_DOWNLOAD_DIR=$HOME/unquoted\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto folder = PlayerFiles::DownloadDirIn(c.text, home);
        if (c.folder) {
            ASSERT_TRUE(folder.has_value());
            // Paths compare element by element, so /home/ada/ would not equal /home/ada: the slash
            // after $HOME has to be dropped.
            EXPECT_EQ(*folder, std::filesystem::path(c.folder));
        } else {
            EXPECT_FALSE(folder.has_value());
        }
    }
}

TEST(PlayerFiles, ThePicturesFolderIsTheUserDirsFilesPicturesEntryElsePictures) {
    const vorlix::test::TempFolder folder("vorlix-pictures");
    const std::filesystem::path home = folder.Path() / "home";
    const std::filesystem::path config = folder.Path() / "config";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(config);
    const test::ScopedEnv homeEnv("HOME", home.string());
    const test::ScopedEnv configEnv("XDG_CONFIG_HOME", config.string());
    struct Case {
        const char* text; ///< null: no user-dirs file
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {nullptr, home / "Pictures"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
        // Only the pictures entry counts, and only an absolute one.
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", home / "Pictures"},
        {"XDG_PICTURES_DIRS=\"/elsewhere\"\nXDG_PICTURES_DIR=\"relative\"\n", home / "Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // The cases share one config folder, so each starts by clearing it; remove does nothing
        // when there is no file, as on the first pass.
        std::filesystem::remove(config / "user-dirs.dirs");
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before PicturesFolder looks.
        if (c.text) std::ofstream(config / "user-dirs.dirs") << c.text;
        EXPECT_EQ(PlayerFiles::PicturesFolder(), c.folder);
    }
}

} // namespace
} // namespace vorlix
