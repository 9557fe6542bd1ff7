#include "platform/system/UrlOpener.hpp"

#include "platform/system/Debug.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;
#endif

namespace vorlix {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// For the refusal log line: the address as printable text, cut short.
std::string printable(std::string_view url) {
    constexpr std::size_t MAX_SHOWN = 120;
    std::string out;
    for (char c : url.substr(0, MAX_SHOWN)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > MAX_SHOWN) out += "...";
    return out;
}

} // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (startsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() == schemeLength || url[schemeLength] == '/') return false; // no host
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) const {
    if (url.empty()) {
        Debug::Log("UrlOpener: no link to open");
        return false;
    }
    if (!IsAllowed(url)) {
        Debug::Log("UrlOpener: refused to open '" + printable(url) + "': only http and https links are opened");
        return false;
    }
    const std::string address(url);
    return launcher ? launcher(address) : LaunchWithSystem(address);
}

UrlOpener::Launcher UrlOpener::SetLauncher(Launcher next) { return std::exchange(launcher, std::move(next)); }

#ifdef __EMSCRIPTEN__
namespace {
// A new tab that cannot reach back into the game's page. With "noopener" the browser tells
// nothing back, not even whether a pop-up blocker stopped it.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
} // namespace

bool UrlOpener::LaunchWithSystem(const std::string& url) {
    openInNewTab(url.c_str());
    return true;
}
#else
bool UrlOpener::LaunchWithSystem(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The signals the game ignores (SIGPIPE, SIGXFSZ) are the browser's to handle as usual.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        Debug::Log("UrlOpener: cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    // xdg-open returns once the browser has the link; reaped aside so the game never waits.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
#endif

} // namespace vorlix
