#pragma once

#include "app/AppOptions.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// A page parameter that cannot be used, in words for a browser's address bar.
struct WebRefusal {
    std::string parameter; ///< as written in the address
    std::string problem;   ///< what is wrong with it
    std::string allowed;   ///< the values it takes
};

/// The page's URL query as the game's command line, so that automation works in the browser
/// as it does on the desktop: `?autoplay-until=5&fixed-dt=0.02` stands for
/// `--autoplay-until=5 --fixed-dt=0.02`, checked by the same option parser.
struct WebArguments {
    /// Options for ParseAppOptions, each as one "--name" or "--name=value" argument, so that a
    /// value can never be read as another option.
    std::vector<std::string> options;
    /// Parameters that mirror no option, for one log line.
    std::vector<std::string> ignored;
    /// `script` holding a script's text: the caller writes it to a file and adds --script.
    std::optional<std::string> inlineScript;
    /// `replay`: a shared run's code, already found sound; the caller writes it to a file and
    /// adds --replay.
    std::optional<std::string> inlineReplay;
    /// The first parameter refused (an empty value, a value out of range); the run then
    /// does not start, and the page says which parameter and what it takes.
    std::optional<WebRefusal> refused;
};

/// The parameters mirrored: the options that make sense in a browser.
inline constexpr std::string_view WEB_PARAMETERS[] = {
    "autoplay", "autoplay-until", "fixed-dt", "frames", "script", "ads", "platform", "bench", "render-scale", "replay"};
/// Where packaged scripts lie in the browser's file system: `script=tour` is scripts/tour.txt.
inline constexpr std::string_view WEB_SCRIPTS_FOLDER = "/scripts";
/// Where a page's script writes its dumps and screenshots (the working folder), away from the
/// data folder that the browser keeps.
inline constexpr std::string_view WEB_SCRATCH_FOLDER = "/scratch";

/// Largest values a run can use: a frame step as on the desktop; more frames than two days at 60 a second, or a
/// tower higher than the benchmarks build, no run reaches.
inline constexpr double WEB_MAX_FIXED_DT = MAX_FRAME_STEP;
inline constexpr long WEB_MAX_FRAMES = 10'000'000;
inline constexpr int WEB_MAX_AUTOPLAY_UNTIL = 100'000;
/// The bot's accuracy in world units: beyond a full block's width every tap misses.
inline constexpr double WEB_MAX_AUTOPLAY_ACCURACY = 200;

/// Decodes `query` ("?a=1&b" or "a=1&b"; %XX and '+' as in a form). Without `platform` and
/// `ads` the page behaves as the build without adverts (--platform=ios); `ads` alone selects the
/// desktop's test adverts (--platform=android). A `script` value with a space, a newline or a
/// ';' is a script's text (';' separates its lines); otherwise it names a packaged script, and
/// a path (the data folder's files among them) is refused.
/// `replay` carries a run's code (from `?replay=` or a link's `#replay=`), decoded here with the
/// limits of any replay: a code that is refused says why.
/// Each value is checked here, so that a refusal names the parameter as the address has it.
WebArguments ParseWebQuery(std::string_view query);

} // namespace vorlix
