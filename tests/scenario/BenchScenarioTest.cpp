// The game measuring its own frames: `--bench` in a real window (the tests run under Xvfb).

#include "support/GameProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace {

using vorlix::test::ProcessRun;
using vorlix::test::TempFolder;

// Runs in the same folder share one data directory, so a second run starts with whatever the first
// left there.
ProcessRun Bench(const TempFolder& folder, const std::string& target, const std::string& frames) {
    return vorlix::test::RunProcess({std::string(VORLIX_BUILD_DIR) + "/vorlix", "--bench", target, "--frames", frames,
                                     "--data-dir", (folder.Path() / "data").string()},
                                    folder.Path() / "log.txt");
}

/// The one JSON line among the log lines.
nlohmann::json Figures(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Parsing does not throw: a broken line gives a discarded value, which is not an object,
        // so the caller's is_object check catches it.
        if (!line.empty() && line.front() == '{') return nlohmann::json::parse(line, nullptr, false);
    }
    // Without such a line the result is null, which fails the same check.
    return nlohmann::json();
}

TEST(BenchScenario, ATowerRunPrintsEveryFigureOfItsMeasuredFrames) {
    const TempFolder folder("vorlix-bench");
    const ProcessRun run = Bench(folder, "tower:30", "12");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const nlohmann::json f = Figures(run.log);
    ASSERT_TRUE(f.is_object()) << run.log;
    EXPECT_EQ(f["blocks"], 30);
    EXPECT_EQ(f["frames"], 12);
    for (const char* key : {"mean_ms", "median_ms", "p95_ms", "cpu_ms", "main_thread_ms", "peak_rss_mib"}) {
        ASSERT_TRUE(f[key].is_number()) << key;
        EXPECT_GT(f[key].get<double>(), 0) << key;
    }
    EXPECT_LE(f["median_ms"].get<double>(), f["p95_ms"].get<double>());
    // The backdrop, the HUD and the tower's boxes at least.
    EXPECT_GT(f["draw_calls"].get<double>(), 5);
    EXPECT_GT(f["triangles"].get<double>(), 24);
    // Where the pixels went: the sky behind, the boxes, the HUD; and the floor drawn by turns.
    for (const char* pass : {"backdrop", "opaque", "hud"}) EXPECT_GT(f["pixels"][pass].get<double>(), 0) << pass;
    EXPECT_EQ(f["screen_pixels"], 540 * 960);
    EXPECT_GT(f["overdraw"].get<double>(), 1);
    // The depth test only ever turns pixels away from what the draws cover.
    for (const char* pass : {"backdrop", "opaque", "hud"}) {
        EXPECT_LE(f["pixels"][pass].get<double>(), f["covered"][pass].get<double>() + 1) << pass;
    }
    EXPECT_LE(f["overdraw"].get<double>(), f["covered_overdraw"].get<double>() + 1e-3);
    EXPECT_GT(f["floor_ms"].get<double>(), 0);
}

TEST(BenchScenario, TheBotLevelRunsAndABadTargetIsRefused) {
    const TempFolder folder("vorlix-bench");
    const ProcessRun level = Bench(folder, "level", "5");
    ASSERT_EQ(level.exitCode, 0) << level.log;
    EXPECT_EQ(Figures(level.log)["bench"], "level") << level.log;
    // In turn: no count, a negative one, trailing characters, a wrong prefix and a count that is
    // too large.
    for (const char* target : {"tower:", "tower:-1", "tower:12x", "towers:5", "tower:100001"}) {
        const ProcessRun bad = Bench(folder, target, "5");
        EXPECT_NE(bad.exitCode, 0) << target;
        // A crash would also exit with a non-zero code; the expected form in the log shows that
        // the target itself was refused.
        EXPECT_TRUE(bad.Logged("tower:N")) << target << ": " << bad.log;
    }
}

} // namespace
