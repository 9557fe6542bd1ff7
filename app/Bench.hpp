#pragma once

#include "app/AppOptions.hpp"

#include <optional>
#include <string>

namespace vorlix {

/// What `--bench` measures: a tower of `blocks` landed blocks built at once with 20 pieces kept
/// falling ("tower:N"), or the bot playing levels ("level").
struct BenchTarget {
    enum class Kind { Tower, Level };
    Kind kind = Kind::Tower;
    int blocks = 0;
};

/// "tower:N" (N from 0 to MAX_BENCH_BLOCKS) or "level"; nullopt with a message otherwise.
std::optional<BenchTarget> ParseBenchTarget(const std::string& text, std::string& error);
constexpr int MAX_BENCH_BLOCKS = 100000;

/// Runs the game unpaced in its window for a warm-up and then `--frames` measured frames, and
/// prints one JSON line of frame figures on standard output; the exit code.
int RunBench(const AppOptions& options);

} // namespace vorlix
