#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlix {

/// Files the game hands to the player and takes from them. On the desktop a file given goes
/// into the player's download folder; in the browser the page downloads it, and a file is taken
/// through the page's file picker (app/web/backup.js).
class PlayerFiles {
public:
    /// Where a file given went: its path (desktop) or the name it was downloaded as (browser).
    struct Given {
        std::string Where;
        std::string Error; ///< empty when the file was given
    };

    /// The desktop's download folder: XDG_DOWNLOAD_DIR as $XDG_CONFIG_HOME/user-dirs.dirs (or
    /// ~/.config/user-dirs.dirs) sets it, else ~/Downloads. Not created here.
    static std::filesystem::path DownloadFolder();
    /// XDG_DOWNLOAD_DIR in the text of a user-dirs.dirs file, "$HOME" replaced by `home`; nothing
    /// when the file does not set it to an absolute path or one under $HOME.
    static std::optional<std::filesystem::path> DownloadDirIn(std::string_view text, const std::filesystem::path& home);
    /// The same for any key of the file ("XDG_PICTURES_DIR").
    static std::optional<std::filesystem::path> UserDirIn(std::string_view text, std::string_view key,
                                                          const std::filesystem::path& home);
    /// The desktop's pictures folder: XDG_PICTURES_DIR as for DownloadFolder, else ~/Pictures.
    static std::filesystem::path PicturesFolder();

    /// Gives `bytes` to the player as a file named `name` (a plain file name): written whole and
    /// atomically into DownloadFolder(), created when missing, replacing a file of that name; in
    /// the browser, downloaded by the page.
    static Given Give(std::string_view name, std::span<const std::uint8_t> bytes);

    /// Whether the player can be asked for a file (the browser's file picker).
    static bool CanAsk();
    /// Asks the player for a file; once they have chosen one, `chosen` is called with a path at
    /// which its bytes can be read (only the latest request is answered). False where no file can
    /// be asked for.
    static bool Ask(std::function<void(const std::string& path)> chosen);
    /// The page's answer to Ask (app/web/backup.js calls it through vorlix_file_chosen).
    static void Chosen(const std::string& path);

    /// `path` for showing: the home folder written as "~".
    static std::string Shown(const std::filesystem::path& path);

private:
    static std::filesystem::path userFolder(std::string_view key, std::string_view fallback);
};

} // namespace vorlix
