#pragma once

#include <optional>
#include <string>

namespace vorlix {

/// What the command line asks of one run of the game.
struct AppOptions {
    bool headless = false;
    std::optional<float> fixedDt;   ///< seconds per frame; real time when absent
    std::optional<long> frames;     ///< quit after this many frames
};

/// Parses the command line; returns an exit code when the run should stop at once (--help, errors).
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options);

} // namespace vorlix
