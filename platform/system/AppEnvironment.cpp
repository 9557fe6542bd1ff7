#include "platform/system/AppEnvironment.hpp"

#include "platform/system/Debug.hpp"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace vorlix {

namespace {

struct State {
    std::string dataPath;
    bool isIOS = false;
    bool hasStore = false;
};

State& state() {
    static State s;
    return s;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string defaultDataPath() {
    // XDG says a relative $XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return (std::filesystem::path(xdg) / "vorlix").string();
    }
    return (std::filesystem::path(homeFolder()) / ".local" / "share" / "vorlix").string();
}

} // namespace

std::string AppEnvironment::PersistentDataPath() {
    std::string path = state().dataPath.empty() ? defaultDataPath() : state().dataPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        std::filesystem::create_directories(path, error);
        if (error) Debug::Log("AppEnvironment: cannot create the data folder " + path + ": " + error.message());
    }
    return path;
}

void AppEnvironment::SetPersistentDataPath(std::string path) { state().dataPath = std::move(path); }

bool AppEnvironment::IsIOS() { return state().isIOS; }

void AppEnvironment::SetIsIOS(bool isIOS) { state().isIOS = isIOS; }

bool AppEnvironment::HasStore() { return state().hasStore; }

void AppEnvironment::SetHasStore(bool hasStore) { state().hasStore = hasStore; }

} // namespace vorlix
