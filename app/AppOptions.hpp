#pragma once

#include <optional>
#include <string>

namespace vorlix {

/// The longest step a frame may take in game time: a longer one carries a falling block through
/// the tower. Real frames are capped to it, and --fixed-dt (and the page's fixed-dt) refuse more.
inline constexpr float MAX_FRAME_STEP = 0.1f;

/// What the command line asks of one run of the game.
struct AppOptions {
    bool headless = false;
    std::optional<float> fixedDt;       ///< seconds per frame; real time when absent
    std::optional<long> frames;         ///< quit after this many frames
    std::optional<std::string> dataDir; ///< where the user data and settings live; XDG default when absent
    std::string platform = "android";   ///< "android" or "ios": the run-time switches of that build
    /// The desktop's test adverts and what they do (fill, no-fill, fail-show, leave, no-reward,
    /// silent); without it the game is the release, which shows no adverts.
    std::optional<std::string> ads;
    bool autoplay = false;                 ///< a bot plays (--autoplay or --autoplay-until)
    std::optional<float> autoplayAccuracy; ///< world units; the bot's default when absent
    std::optional<int> autoplayUntil;      ///< blocks after which the bot ends each level
    int windowWidth = 540;                 ///< --window WxH, in screen points
    int windowHeight = 960;
    std::optional<std::string> screenshot; ///< PNG of the last frame
    std::optional<std::string> script;     ///< automation script run at frame boundaries
    std::optional<std::string> scene;      ///< a registered scene shown instead of the game ("demo")
    std::optional<std::string> bench;      ///< "tower:N" or "level": measure frames and print them
    std::optional<std::string> restore;    ///< a backup file restored before the game reads its data
    std::optional<std::string> replay;     ///< a replay file played back instead of a level being played
    /// The scene held at this share of each side of the screen; none: a dense screen chooses.
    std::optional<float> renderScale;
    /// --today YYYY-MM-DD: the game's clock starts at that day's midnight (repeatable pictures).
    std::optional<std::string> today;
};

/// Parses the command line; returns an exit code when the run should stop at once (--help, errors).
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options);

} // namespace vorlix
