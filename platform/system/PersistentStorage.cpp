/*
 * Tells the web page's storage about finished writes in an Emscripten build, and gives fixed
 * answers elsewhere so that callers need no platform check. In the browser, Written passes on only
 * files below the mount point, while Flush asks for a sync without naming a file.
 */
#include "platform/system/PersistentStorage.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace vorlix {

#ifdef __EMSCRIPTEN__

namespace {
// The page (app/web/pre.js) owns the mount and the syncs: it mounted IndexedDB before the game
// started, runs one sync at a time and reports a refusal once.
EM_JS(char*, browserMountPoint, (), {
    var path = (Module["vorlixStorage"] && Module["vorlixStorage"].mountPoint) || "";
    var size = lengthBytesUTF8(path) + 1;
    var out = _malloc(size);
    stringToUTF8(path, out, size);
    return out;
});
EM_JS(void, browserSync, (const char* file), {
    if (Module["vorlixStorage"]) Module["vorlixStorage"].sync(file ? UTF8ToString(file) : null);
});
// Three answers in one int: 1, 0, or -1 while the page has no boolean to give, which Persisted
// turns into nullopt.
EM_JS(int, browserPersisted, (), {
    var answer = Module["vorlixStorage"] && Module["vorlixStorage"].persisted;
    return typeof answer != "boolean" ? -1 : answer ? 1 : 0;
});
EM_JS(int, browserStorageAvailable, (),
      { return Module["vorlixStorage"] && Module["vorlixStorage"].state == "ready" ? 1 : 0; });

// With no mount point nothing is inside. The slash test keeps "/data2/x" out of "/data".
bool inside(const std::filesystem::path& file, const std::string& folder) {
    if (folder.empty()) return false;
    const std::string path = file.lexically_normal().string();
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}
} // namespace

void PersistentStorage::Written(const std::filesystem::path& file) {
    if (inside(file, BrowserMountPoint())) browserSync(file.lexically_normal().string().c_str());
}

void PersistentStorage::Flush() { browserSync(nullptr); }

std::string PersistentStorage::BrowserMountPoint() {
    // Asked once and kept, even when empty, so the page must have set its mount point before the
    // first call.
    static const std::string mountPoint = [] {
        char* path = browserMountPoint();
        std::string out(path);
        // The JavaScript side allocated this text with _malloc, so it is freed here once copied.
        std::free(path);
        return out;
    }();
    return mountPoint;
}

bool PersistentStorage::Available() { return browserStorageAvailable() != 0; }

std::optional<bool> PersistentStorage::Persisted() {
    const int answer = browserPersisted();
    if (answer < 0) return std::nullopt;
    return answer == 1;
}

#else

void PersistentStorage::Written(const std::filesystem::path&) {}

void PersistentStorage::Flush() {}

std::string PersistentStorage::BrowserMountPoint() { return {}; }

bool PersistentStorage::Available() { return true; }

std::optional<bool> PersistentStorage::Persisted() { return std::nullopt; }

#endif

} // namespace vorlix
