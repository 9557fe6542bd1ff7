#include "platform/system/PlayerFiles.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(PlayerFiles, TheDownloadFolderIsTheOneTheUserDirsFileNames) {
    const std::filesystem::path home = "/home/ada";
    struct Case {
        const char* text;
        const char* folder; ///< null: the file names none
    };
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
            EXPECT_EQ(*folder, std::filesystem::path(c.folder));
        } else {
            EXPECT_FALSE(folder.has_value());
        }
    }
}

} // namespace
} // namespace vorlix
