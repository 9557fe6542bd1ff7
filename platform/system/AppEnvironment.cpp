#include "platform/system/AppEnvironment.hpp"

#include "platform/system/Debug.hpp"
#include "platform/system/PersistentStorage.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace vorlix {

namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

// `path` made a folder that exists (created when missing), with no trailing slash.
std::string prepareDataFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        std::filesystem::create_directories(path, error);
        if (error) Debug::Log("AppEnvironment: cannot create the data folder " + path + ": " + error.message());
    }
    return path;
}

} // namespace

std::string AppEnvironment::DefaultDataPath() {
#if defined(__EMSCRIPTEN__)
    // The browser's persistent storage, mounted by the page before the game starts.
    if (std::string mounted = PersistentStorage::BrowserMountPoint(); !mounted.empty()) return mounted;
#elif !defined(__linux__) || defined(__ANDROID__)
    // Phones and other desktops: the folder SDL says the system keeps for this app.
    if (char* preferred = SDL_GetPrefPath("", "vorlix")) {
        std::string path(preferred);
        SDL_free(preferred);
        return path;
    }
#endif
    // XDG says a relative $XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return (std::filesystem::path(xdg) / "vorlix").string();
    }
    return (std::filesystem::path(homeFolder()) / ".local" / "share" / "vorlix").string();
}

std::string AppEnvironment::PersistentDataPath() const {
    return prepareDataFolder(dataPath.empty() ? DefaultDataPath() : dataPath);
}

void AppEnvironment::SetPersistentDataPath(std::string path) { dataPath = std::move(path); }

void AppEnvironment::SetIsIOS(bool value) {
    isIOS = value;
    capabilities = Capabilities::Of(value ? Capabilities::Build::Ios : Capabilities::Build::Android);
    capabilities.AdvertsAvailable = capabilities.AdvertsAvailable && advertsAllowed;
}

void AppEnvironment::SetAdvertsAllowed(bool value) {
    advertsAllowed = value;
    SetIsIOS(isIOS);
}

} // namespace vorlix
