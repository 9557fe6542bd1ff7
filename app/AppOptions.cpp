#include "app/AppOptions.hpp"

#include <CLI/CLI.hpp>

namespace vorlix {

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Vorlix: stack the blocks as high as you can."};
    app.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    app.add_option("--fixed-dt", options.fixedDt, "Seconds per frame, for deterministic runs")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

} // namespace vorlix
