#include "app/AppOptions.hpp"

#include "app/Bench.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

namespace vorlix {

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Vorlix: stack the blocks as high as you can."};
    app.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    app.add_option("--fixed-dt", options.fixedDt, "Seconds per frame, for deterministic runs")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "Folder of the user-data file and the settings");
    app.add_option("--platform", options.platform, "Behave as the android or the ios build")
        ->check(CLI::IsMember({"android", "ios"}));
    app.add_option("--ads", options.ads, "What the test adverts do: fill, no-fill, fail-show, leave or no-reward")
        ->check(CLI::IsMember({"fill", "no-fill", "fail-show", "leave", "no-reward"}));
    // The accuracy may be left out: "--autoplay" alone plays with the bot's default.
    CLI::Option* autoplay =
        app.add_option("--autoplay", "A bot plays, tapping within ACCURACY world units of the target")
            ->type_name("[ACCURACY]")
            ->expected(0, 1)
            ->check(CLI::PositiveNumber);
    app.add_option("--autoplay-until", options.autoplayUntil,
                   "The bot ends each level after N blocks by tapping far off target (implies --autoplay)")
        ->check(CLI::NonNegativeNumber);
    std::string window;
    app.add_option("--window", window, "Window size in points, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& value) -> std::string {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) {
                return "expected WIDTHxHEIGHT, such as 540x960";
            }
            if (w < 64 || h < 64 || w > 8192 || h > 8192) return "each side must be 64 to 8192";
            return "";
        });
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (headless runs render offscreen)");
    app.add_option("--script", options.script, "Run an automation script (wait, tap, click, key, expect-scene, ...)");
    app.add_option("--scene", options.scene, "Show this registered scene instead of the game (for example demo)");
    app.add_option("--bench", options.bench,
                   "Measure unpaced frames (tower:N, a tower of N blocks with 20 falling pieces; or level, the bot "
                   "playing) and print them as one JSON line")
        ->check([](const std::string& value) {
            std::string error;
            return ParseBenchSpec(value, error) ? std::string() : error;
        });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!window.empty()) std::sscanf(window.c_str(), "%d%*c%d", &options.windowWidth, &options.windowHeight);
    options.autoplay = autoplay->count() > 0 || options.autoplayUntil.has_value();
    if (autoplay->count() > 0 && !autoplay->results().empty() && !autoplay->results().front().empty()) {
        options.autoplayAccuracy = std::strtof(autoplay->results().front().c_str(), nullptr);
    }
    return std::nullopt;
}

} // namespace vorlix
