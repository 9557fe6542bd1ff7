/*
 * Turns the command line into an AppOptions and decides whether the run goes on. Each option is
 * declared with a check on its text, so a bad value is refused during the parse with a message
 * saying what it must be. Most values are written straight into their fields; the window size and
 * the bot's settings are worked out after the parse has succeeded. Dates and bench targets are
 * checked here but kept as text.
 */
#include "app/AppOptions.hpp"

#include "app/Bench.hpp"
#include "engine/render/RenderScale.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>

namespace vorlix {

namespace {

// A command line that cannot be used.
constexpr int USAGE_EXIT_CODE = 2;

// Printed below the options by --help. The text is fixed, so it has to be changed by hand together
// with USAGE_EXIT_CODE and the other codes it lists.
constexpr const char* FOOTER = R"(Exit codes:
  0  the run ended: the window was closed, --frames ran out or the script finished
  1  the game or a script failed: a configuration it cannot read, no display,
     a script command that could not be done, a screenshot that could not be written,
     a --restore backup that is damaged or not one (nothing is changed then),
     a --replay file that is refused, or a replay that differs from its recording
  2  bad usage: an option or a script that cannot be used

Environment:
  VORLIX_RESOURCES   folder of the game's data, pictures and sounds
                     (default: ../share/vorlix beside the program, else ./resources)
  XDG_DATA_HOME      the data folder is $XDG_DATA_HOME/vorlix unless --data-dir is given
  HOME               ... else ~/.local/share/vorlix
  DISPLAY, WAYLAND_DISPLAY
                     the display the window opens on (none needed with --headless)
  SDL_VIDEODRIVER, SDL_AUDIODRIVER
                     SDL's video and audio driver, for example offscreen or dummy)";

// Our checks say what the value must be ("must be ..."); CLI11 puts the option's name and a
// colon before that, which reads better without the colon.
std::string describe(const CLI::ParseError& e) {
    std::string message = e.what();
    // Turns "--frames: must be a whole number" into "--frames must be a whole number". Messages
    // that do not start with an option's name stay as they are.
    if (const size_t at = message.find(": must "); at != std::string::npos && message.rfind("--", 0) == 0) {
        message.erase(at, 1);
    }
    return message;
}

// The value as a float, when the whole text is one finite number that a float holds.
std::optional<float> finiteFloat(const std::string& text) {
    // strtof skips leading white space and would take " 1", so that is refused first. Empty text
    // would pass the end test below as 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // The end test refuses trailing text such as "1.5x", ERANGE refuses "1e50", and isfinite
    // refuses "inf" and "nan", which strtof accepts.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

CLI::Validator aboveZero(const std::string& what) {
    // CLI11 takes an empty result as accepted and any other text as the error message. The wording
    // is captured by value because the check runs long after this function has returned.
    return {[what](std::string& text) -> std::string {
                const auto value = finiteFloat(text);
                return value && *value > 0 ? "" : "must be " + what + " above 0, not '" + text + "'";
            },
            ""};
}

// Integer should be the type of the field the option fills, so that a number too large for the
// field is refused here. It must be signed, since negative input is read first and then rejected.
template <class Integer>
CLI::Validator zeroOrMore() {
    return {[](std::string& text) -> std::string {
                Integer value = -1;
                // from_chars takes neither leading spaces nor a plus sign and stops at the first
                // character that does not fit: "12x" leaves end before the x and is refused.
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (ec == std::errc() && end == text.data() + text.size() && value >= 0) return "";
                return "must be a whole number, 0 or more, not '" + text + "'";
            },
            ""};
}

CLI::Validator folder() {
    return {[](std::string& text) -> std::string {
                if (text.empty()) return "must name a folder, not be empty";
                std::error_code ec;
                const auto status = std::filesystem::status(text, ec);
                // A folder that does not exist yet is accepted; only an existing path of another
                // kind is refused.
                if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
                    return "must name a folder; '" + text + "' is not one";
                }
                return "";
            },
            ""};
}

CLI::Validator regularFile() {
    return {[](std::string& text) -> std::string {
                std::error_code ec;
                // status follows symbolic links, so a link to a regular file passes. The
                // error_code form reports a failure without throwing.
                const auto status = std::filesystem::status(text, ec);
                if (!std::filesystem::exists(status)) return "must name a file; there is no '" + text + "'";
                if (!std::filesystem::is_regular_file(status))
                    return "must name a regular file; '" + text + "' is not one";
                return "";
            },
            ""};
}

} // namespace

// An empty result means that the game should run, and any value, 0 included, is the exit code to
// stop with. Callers must therefore test whether there is a value, not whether it is zero. Fields
// whose options are not given keep the defaults they came with.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Vorlix: stack the blocks as high as you can.", "vorlix"};
    app.set_version_flag("--version", std::string("vorlix ") + VORLIX_VERSION, "Print the version and exit");
    app.footer(FOOTER);
    app.add_flag("--headless", options.headless, "Run without a window, sound or GPU");
    app.add_option("--fixed-dt", options.fixedDt, "Seconds per frame, for deterministic runs")
        ->type_name("SECONDS")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                const auto value = finiteFloat(text);
                // The limit itself is allowed: "0.1" reads as the same float as MAX_FRAME_STEP.
                // The message spells the number out, so it has to follow the constant.
                if (value && *value > 0 && *value <= MAX_FRAME_STEP) return "";
                return "must be a number of seconds above 0, at most 0.1, not '" + text + "'";
            },
            ""));
    app.add_option("--frames", options.frames, "Quit after this many frames")
        ->type_name("N")
        ->check(zeroOrMore<long>());
    app.add_option("--data-dir", options.dataDir, "Folder of the user-data file and the settings")
        ->type_name("DIR")
        ->check(folder());
    app.add_option("--platform", options.platform, "Behave as the android or the ios build")
        ->check(CLI::IsMember({"android", "ios"}));
    app.add_option("--ads", options.ads,
                   "Show the desktop's test adverts, which do MODE (without it the game has no adverts)")
        ->type_name("MODE")
        ->check(CLI::IsMember({"fill", "no-fill", "fail-show", "leave", "no-reward", "silent"}));
    // The accuracy may be left out: "--autoplay" alone plays with the bot's default.
    CLI::Option* autoplay = app.add_option("--autoplay",
                                           "A bot plays, tapping within ACCURACY world units of the target")
                                ->type_name("[ACCURACY]")
                                ->expected(0, 1)
                                ->check(aboveZero("a number of world units"));
    app.add_option("--autoplay-until", options.autoplayUntil,
                   "The bot ends each level after N blocks by tapping far off target (implies --autoplay)")
        ->type_name("N")
        ->check(zeroOrMore<int>());
    // Kept as text during the parse and split into the two sizes afterwards.
    std::string window;
    app.add_option("--window", window, "Window size in points, WIDTHxHEIGHT (default 540x960)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                int w = 0, h = 0;
                char x = 0, extra = 0;
                // The fourth conversion is there to catch trailing text: "540x960" fills three
                // values and passes, "540x960p" fills four and is refused. %c does not skip
                // spaces, so "540 x960" fails on its separator.
                if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) {
                    return "must be WIDTHxHEIGHT, such as 540x960";
                }
                if (w < 64 || h < 64 || w > 8192 || h > 8192) return "must have each side 64 to 8192";
                return "";
            },
            ""));
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (headless runs render offscreen)")
        ->type_name("FILE");
    app.add_option("--script", options.script, "Run an automation script (wait, tap, click, key, expect-scene, ...)")
        ->type_name("FILE")
        ->check(regularFile());
    app.add_option("--restore", options.restore,
                   "Restore the progress from a backup file (Settings, Back up progress) before the game starts; "
                   "the progress now is kept as user-data.before-restore-TIME in the data folder")
        ->type_name("FILE")
        ->check(regularFile());
    // Checked by the replay reader itself, which says in one line why a file is refused.
    app.add_option("--replay", options.replay,
                   "Play back a recorded run (last-run.vorlix-replay in the data folder, or one shared) and "
                   "log how it compares with its recording; watching earns and saves nothing")
        ->type_name("FILE");
    app.add_option("--render-scale", options.renderScale,
                   "Draw the 3D scene at SCALE of each side of the screen, 0.7072 to 1 (without it a screen of 2 or "
                   "more pixels a point lowers it when frames run late)")
        ->type_name("SCALE")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                const auto value = finiteFloat(text);
                // The lower bound is the last entry of STEPS, which therefore has to stay the
                // smallest. The help text and the message repeat it as 0.7072.
                if (value && *value >= RenderScale::STEPS[std::size(RenderScale::STEPS) - 1] && *value <= 1) return "";
                return "must be a number from 0.7072 to 1, not '" + text + "'";
            },
            ""));
    app.add_option("--today", options.today,
                   "Take DATE as today: the game's clock starts at its midnight and runs on (for pictures that "
                   "show the date)")
        ->type_name("DATE")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                const bool digits = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                                    std::all_of(text.begin(), text.end(), [](char c) {
                                        return c == '-' || std::isdigit(static_cast<unsigned char>(c));
                                    });
                const int year = digits ? std::stoi(text.substr(0, 4)) : 0;
                const int month = digits ? std::stoi(text.substr(5, 2)) : 0;
                const int day = digits ? std::stoi(text.substr(8, 2)) : 0;
                // The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
                const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
                constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
                // A month outside 1 to 12 gives a last day of 0, which no day can meet, and keeps
                // the table from being read out of bounds. February 2024 gives 28 + 1 = 29.
                const int last = month >= 1 && month <= 12 ? DAYS[month - 1] + (month == 2 && leap ? 1 : 0) : 0;
                // Text of the wrong shape left the year at 0 above, so it fails here too.
                if (year >= 1 && day >= 1 && day <= last) return "";
                return "must be a date YYYY-MM-DD, not '" + text + "'";
            },
            ""));
    app.add_option("--scene", options.scene, "Show this registered scene instead of the game (for example demo)")
        ->type_name("NAME");
    app.add_option("--bench", options.bench,
                   "Measure unpaced frames (tower:N, a tower of N blocks with 20 falling pieces; or level, the bot "
                   "playing) and print them as one JSON line")
        ->type_name("tower:N|level")
        ->check(CLI::Validator(
            [](std::string& value) {
                // Parsed only for its error message; the target itself is dropped and the option
                // keeps the text.
                std::string error;
                return ParseBenchTarget(value, error) ? std::string() : error;
            },
            ""));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version are answers, not errors.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::cerr << "vorlix: " << describe(e) << " (see vorlix --help)" << std::endl;
        // One code for every usage error, in place of CLI11's own different ones, as the footer
        // promises.
        return USAGE_EXIT_CODE;
    }
    // The check has already accepted this text, so the scan needs no test of its own. %*c reads
    // the separator without storing it. Without --window the text is empty and the default size
    // stays.
    if (!window.empty()) std::sscanf(window.c_str(), "%d%*c%d", &options.windowWidth, &options.windowHeight);
    // The count is above 0 for a bare "--autoplay" as well, and a block limit alone also turns the
    // bot on.
    options.autoplay = autoplay->count() > 0 || options.autoplayUntil.has_value();
    // A bare "--autoplay" brings no accuracy, so the field stays unset and the bot uses its
    // default. With "--autoplay 0.25" the text has passed aboveZero, and finiteFloat gives 0.25.
    if (autoplay->count() > 0 && !autoplay->results().empty() && !autoplay->results().front().empty()) {
        options.autoplayAccuracy = finiteFloat(autoplay->results().front());
    }
    return std::nullopt;
}

} // namespace vorlix
