// Start-up as a player sees it: from spawning the game's process to its first presented frame,
// measured from outside (this process), in a window on the current display. "Warm" runs find
// the driver's shader cache and the data folder filled by an earlier run; "cold" ones start each
// with empty ones.
// Each repetition is one whole run of the game; the median is the figure to quote.
//
// VORLIX_EXECUTABLE names another build of the game to measure (default: this build's).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the game logs right after it presents its first frame.
constexpr const char* FIRST_FRAME_LINE = "first frame presented";

fs::path newFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

std::string game() {
    const char* chosen = std::getenv("VORLIX_EXECUTABLE");
    return chosen && *chosen ? chosen : std::string(VORLIX_BUILD_DIR) + "/vorlix";
}

/// Seconds from the spawn to the line that says the first frame was shown; negative when the
/// game never said so.
double firstFrameSeconds(const fs::path& shaderCache, const fs::path& dataDir) {
    std::vector<std::string> args{game(), "--frames", "1", "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("MESA_SHADER_CACHE_DIR=", 0) != 0) env.emplace_back(*e);
    }
    env.push_back("MESA_SHADER_CACHE_DIR=" + shaderCache.string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1;
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        if (seconds < 0 && text.find(FIRST_FRAME_LINE) != std::string::npos) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    close(out[0]);
    if (spawned == 0) waitpid(pid, nullptr, 0);
    return seconds;
}

void run(benchmark::State& state, bool warm) {
    const fs::path folder = newFolder("vorlix-first-frame");
    const fs::path warmCache = folder / "warm-cache";
    // A warm start is a player's next one: the driver's cache and the game's data folder (with
    // the programs it keeps there) are both as the earlier run left them.
    const fs::path warmData = folder / "data-warm";
    if (warm) firstFrameSeconds(warmCache, warmData);
    int runNumber = 0;
    for (auto _ : state) {
        const fs::path cache = warm ? warmCache : folder / ("cold-cache-" + std::to_string(runNumber));
        const fs::path data = warm ? warmData : folder / ("data-" + std::to_string(runNumber));
        const double seconds = firstFrameSeconds(cache, data);
        ++runNumber;
        if (seconds < 0) {
            state.SkipWithError("the game showed no frame (is there a display?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void FirstFrameWarm(benchmark::State& state) { run(state, true); }
void FirstFrameCold(benchmark::State& state) { run(state, false); }

} // namespace

BENCHMARK(FirstFrameWarm)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameCold)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
