#pragma once

#include "app/AppOptions.hpp"

#include <memory>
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

class BenchRun;

/// The measuring run, one frame at a time, for a loop that owns it: the desktop's own, or the
/// browser's frame callback.
class Bench {
public:
    /// The window open and the run ready; null when it cannot start, `exitCode` saying why.
    static std::unique_ptr<Bench> Start(const AppOptions& options, int& exitCode);
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    /// One frame; false once the run is over.
    bool Step();
    /// In the warm-up or the measured frames, which a browser runs as fast as it can.
    bool Measuring() const;
    /// Prints the figures' JSON line on standard output (and takes the screenshot); the exit code.
    int Finish();

private:
    explicit Bench(std::unique_ptr<BenchRun> run);
    std::unique_ptr<BenchRun> run;
};

/// Runs the game unpaced in its window for a warm-up and then `--frames` measured frames, and
/// prints one JSON line of frame figures on standard output; the exit code.
int RunBench(const AppOptions& options);

} // namespace vorlix
