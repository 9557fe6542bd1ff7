/*
 * Hands files to the player and takes them back, with the desktop or the browser route chosen at
 * compile time. On the desktop a file given goes through AtomicFile into a folder worked out from
 * the home folder and the user-dirs file; in the browser both directions go through the page's
 * module object. Asking is asynchronous: Ask parks its callback in one static slot and returns,
 * and Chosen later empties that slot and runs the callback.
 */
#include "platform/system/PlayerFiles.hpp"

#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include "platform/system/RegularFile.hpp"
#endif

namespace vorlix {

namespace {

std::filesystem::path homeFolder() {
    // An empty HOME counts as unset; the user's entry in the password database comes next, and the
    // current folder last.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

#ifdef __EMSCRIPTEN__
// slice copies the bytes out of the program's memory, so what the page holds does not depend on
// the caller's buffer staying alive.
EM_JS(void, pageDownload, (const char* name, const std::uint8_t* bytes, int size),
      { Module["vorlixBackup"].download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(int, pageAsk, (), {
    if (!Module["vorlixBackup"]) return 0;
    Module["vorlixBackup"].pick();
    return 1;
});
#else
// The user-dirs file is a few lines; anything larger is not one.
constexpr std::size_t MAX_USER_DIRS_BYTES = 64 * 1024;
#endif

// One slot for the whole process: a new request replaces the one before it, and an empty function
// means that nobody is waiting.
std::function<void(const std::string&)>& pending() {
    static std::function<void(const std::string&)> chosen;
    return chosen;
}

} // namespace

std::optional<std::filesystem::path> PlayerFiles::DownloadDirIn(std::string_view text,
                                                                const std::filesystem::path& home) {
    return UserDirIn(text, "XDG_DOWNLOAD_DIR", home);
}

std::optional<std::filesystem::path> PlayerFiles::UserDirIn(std::string_view text, std::string_view key,
                                                            const std::filesystem::path& home) {
    // The last usable line for the key wins; a malformed line after it leaves the earlier find in
    // place.
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a newline. Without the npos case, end + 1 would wrap to 0 and the
        // loop would start over on the same text.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The "=" must follow the key directly, so a longer name that begins with the key does not
        // match. On a line that is just the key, substr gives an empty view and the line is
        // skipped.
        if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") continue;
        std::string_view value = line.substr(key.size() + 1);
        // A lone quote is both front and back, so the length is tested first; otherwise size() - 2
        // below would wrap.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The file's own rule: "$HOME/..." or an absolute path, nothing else.
        if (value == "$HOME" || value == "$HOME/") {
            found = home;
        } else if (value.starts_with("$HOME/")) {
            // Dropping the six characters of "$HOME/" leaves a relative path: "$HOME/Files/In"
            // becomes home / "Files/In".
            found = home / std::string(value.substr(6));
        } else if (value.starts_with("/")) {
            found = std::filesystem::path(std::string(value));
        }
    }
    return found;
}

std::filesystem::path PlayerFiles::DownloadFolder() { return userFolder("XDG_DOWNLOAD_DIR", "Downloads"); }

std::filesystem::path PlayerFiles::PicturesFolder() { return userFolder("XDG_PICTURES_DIR", "Pictures"); }

std::filesystem::path PlayerFiles::userFolder(std::string_view key, std::string_view fallback) {
    const std::filesystem::path home = homeFolder();
#ifndef __EMSCRIPTEN__
    std::filesystem::path config = home / ".config";
    // XDG says a relative $XDG_CONFIG_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
    const RegularFile::Result file = RegularFile::Read(config / "user-dirs.dirs", MAX_USER_DIRS_BYTES);
    if (file.status == RegularFile::Status::Read) {
        const std::string_view text(reinterpret_cast<const char*>(file.Bytes.data()), file.Bytes.size());
        // A file that is missing, refused or silent about the key ends at the fallback below,
        // without an error.
        if (auto folder = UserDirIn(text, key, home)) return *folder;
    }
#else
    (void)key;
#endif
    return home / std::string(fallback);
}

PlayerFiles::Given PlayerFiles::Give(std::string_view name, std::span<const std::uint8_t> bytes) {
    Given given;
#ifdef __EMSCRIPTEN__
    pageDownload(std::string(name).c_str(), bytes.data(), static_cast<int>(bytes.size()));
    given.Where = std::string(name);
#else
    const std::filesystem::path folder = DownloadFolder();
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        given.Error = "cannot create " + folder.string() + ": " + error.message();
        return given;
    }
    const std::filesystem::path file = folder / std::string(name);
    if (const Status written = AtomicFile::Write(file, bytes); !written.Ok()) {
        given.Error = written.Error();
        return given;
    }
    given.Where = file.string();
#endif
    return given;
}

bool PlayerFiles::CanAsk() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

bool PlayerFiles::Ask(std::function<void(const std::string& path)> chosen) {
#ifdef __EMSCRIPTEN__
    pending() = std::move(chosen);
    if (pageAsk() != 0) return true;
    // No answer can come, so the callback and whatever it captured are released.
    pending() = nullptr;
    Debug::Log("PlayerFiles: the page has no file picker");
#else
    (void)chosen;
#endif
    return false;
}

void PlayerFiles::Chosen(const std::string& path) {
    // The slot is emptied before the call, so a callback may call Ask again without losing its new
    // request, and a second answer to the same request does nothing.
    auto chosen = std::exchange(pending(), nullptr);
    if (chosen) chosen(path);
}

std::string PlayerFiles::Shown(const std::filesystem::path& path) {
    const std::string home = homeFolder().string();
    const std::string text = path.string();
    // The added slash keeps a sibling folder from matching: with home "/home/ann",
    // "/home/ann/a.zip" shows as "~/a.zip" but "/home/anna/a.zip" stays whole. A home of "/" is
    // not shortened.
    if (home.size() <= 1 || !text.starts_with(home + "/")) return text;
    std::string shown = "~";
    shown.append(text, home.size());
    return shown;
}

} // namespace vorlix

#ifdef __EMSCRIPTEN__
extern "C" {
/// The page's file picker has a file for the game: its bytes are at `path` (a scratch file).
EMSCRIPTEN_KEEPALIVE void vorlix_file_chosen(const char* path) { vorlix::PlayerFiles::Chosen(path ? path : ""); }
}
#endif
