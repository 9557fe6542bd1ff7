#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

/// Opens web links in the user's browser. Only "http://" and "https://" addresses with a host
/// and no spaces or control characters are opened; anything else (the empty string too) is
/// refused with a log line. The address is handed to the launcher as one argument: no shell
/// ever sees it. Each engine has its own (Of), so a headless run or a test replaces its
/// launcher without touching another's.
class UrlOpener {
public:
    /// Hands an accepted address over; returns whether it was launched.
    using Launcher = std::function<bool(const std::string& url)>;

    /// `engine`'s opener (any keeper of services).
    template <class Keeper>
    static UrlOpener& Of(Keeper& engine) {
        return engine.template Service<UrlOpener>();
    }

    /// True when `url` was accepted and the launcher took it.
    bool Open(std::string_view url) const;
    /// Whether `url` is a link this opener would open.
    static bool IsAllowed(std::string_view url);

    /// Replaces how accepted links are launched (tests, headless runs); an empty launcher
    /// restores the system one. Returns the previous launcher.
    Launcher SetLauncher(Launcher next);
    /// The system launcher: spawns xdg-open with the address as its only argument and reaps it;
    /// in the browser, opens the address in a new tab.
    static bool LaunchWithSystem(const std::string& url);

private:
    Launcher launcher;
};

} // namespace vorlix
