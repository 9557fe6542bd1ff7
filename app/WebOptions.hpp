#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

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
};

/// The parameters mirrored: the options that make sense in a browser.
inline constexpr std::string_view WEB_PARAMETERS[] = {"autoplay", "autoplay-until", "fixed-dt", "frames", "script",
                                                      "ads",      "platform",       "bench"};
/// Where packaged scripts lie in the browser's file system: `script=tour` is scripts/tour.txt.
inline constexpr std::string_view WEB_SCRIPTS_FOLDER = "/scripts";

/// Decodes `query` ("?a=1&b" or "a=1&b"; %XX and '+' as in a form). Without `platform` and
/// `ads` the page behaves as the build without adverts (--platform=ios); `ads` alone selects the
/// desktop's test adverts (--platform=android). A `script` value with a space, a newline or a
/// ';' is a script's text (';' separates its lines); otherwise it names a packaged script.
WebArguments ParseWebQuery(std::string_view query);

} // namespace vorlix
