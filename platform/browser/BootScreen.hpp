#pragma once

#include <optional>

namespace vorlix {

/// The browser page's boot screen, which shows the splash's look while the game downloads.
class BootScreen {
public:
    /// Seconds since the boot screen reached the screen; nullopt where there is none (the
    /// desktop) or when the page could not tell.
    static std::optional<double> SecondsShown();
};

} // namespace vorlix
