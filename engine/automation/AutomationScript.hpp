#pragma once

#include "platform/system/Result.hpp"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// A parsed automation script: one command a line, blank lines and lines starting with '#'
/// ignored. Commands: `wait SECONDS`, `tap`, `click NAME`, `key NAME`, `expect-scene NAME`,
/// `expect-text NAME TEXT` (TEXT is the rest of the line; quote it to keep outer spaces or
/// to expect an empty text), `expect-sound NAME`, `dump FILE`, `screenshot FILE`, `quit`. NAME
/// is an object's name or a path from a scene's root object ("TitleScene/Canvas/StartButton");
/// for expect-sound, a clip's resource path ("audio/block-matched") or its last part.
class AutomationScript {
public:
    enum class Op { Wait, Tap, Click, Key, ExpectScene, ExpectText, ExpectSound, Dump, Screenshot, Quit };
    struct Command {
        Op op = Op::Quit;
        int line = 0;       ///< 1-based line in the file
        std::string source; ///< the line as written, as an Excerpt, for messages
        std::string name;   ///< object, key, scene, sound or file
        std::string text;   ///< expect-text
        double seconds = 0; ///< wait
    };

    /// Parses script text; a mistake fails with a message that names the line.
    static Result<AutomationScript> Parse(std::string_view text);
    /// Reads and parses a file.
    static Result<AutomationScript> Load(const std::string& path);

    /// Longest wait a script may ask for, in game seconds: longer ones are mistakes that
    /// would hold a run for ever.
    static constexpr double MAX_WAIT_SECONDS = 3600;

    /// Script text fit for a terminal: printable ASCII as it is, other bytes as \xNN, cut
    /// after EXCERPT_LENGTH characters with "...".
    static std::string Excerpt(std::string_view text);
    static constexpr std::size_t EXCERPT_LENGTH = 60;

    const std::vector<Command>& Commands() const { return commands; }
    /// True when some command needs pixels (a headless run then renders offscreen).
    bool TakesScreenshots() const;

private:
    std::vector<Command> commands;
};

} // namespace vorlix
