/*
 * Turns script text into a list of checked commands. Load makes sure the path is a regular file,
 * reads it whole and hands the text to Parse, which splits it into lines, picks the first word as
 * the command and checks its arguments before storing anything. The first bad line ends the parse
 * with an error, so a caller gets either the whole script or none of it. Messages quote script
 * text through Excerpt, which keeps control bytes out of them. A parsed script owns copies of its
 * strings and does not depend on the text it was read from.
 */
#include "engine/automation/AutomationScript.hpp"

#include "engine/input/InputEvent.hpp"
#include "platform/compat/FromChars.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorlix {

namespace {
// Strips '\r' as well as blanks, so lines ending in "\r\n" parse like those ending in "\n". The
// result is a view into the same characters and lives only as long as they do.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows it, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // The text must not start with a blank, or the word comes out empty; Parse passes only trimmed
    // text. "expect-text Title  Hi there" gives the word "expect-text" and the rest "Title  Hi
    // there", inner blanks kept. With no blank at all, the whole text is the word and `rest` is
    // empty.
    const size_t end = s.find_first_of(" \t");
    const std::string_view word = s.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return word;
}
} // namespace

Result<AutomationScript> AutomationScript::Parse(std::string_view text) {
    AutomationScript script;
    int lineNumber = 0;
    size_t start = 0;
    // The bound is <= so that a last line without '\n' and an empty text both get their pass. When
    // no newline is left, `start` goes to size() + 1, which ends the loop. Text ending in '\n'
    // gets one more pass with an empty line, which is skipped.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string_view raw = text.substr(start,
                                                 end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](const std::string& why) {
            return Fail("line " + std::to_string(lineNumber) + " (" + Excerpt(line) + "): " + why);
        };
        std::string_view rest;
        const std::string_view word = firstWord(line, rest);
        Command c;
        c.line = lineNumber;
        c.source = Excerpt(line);
        std::string_view extra;
        // Splits the rest once more: `arg` is the first argument and `extra` all that follows it.
        // Most commands refuse a non-empty `extra`; expect-text uses it as the expected text.
        const std::string_view arg = firstWord(rest, extra);
        // Fills in the command only when there is exactly one argument, so a name containing a
        // blank is refused.
        auto oneArgument = [&](Op op) -> bool {
            if (arg.empty() || !extra.empty()) return false;
            c.op = op;
            c.name = std::string(arg);
            return true;
        };
        if (word == "wait") {
            double seconds = -1;
            const auto [ptr, ec] = FromChars(arg.data(), arg.data() + arg.size(), seconds);
            // The whole argument must be used up: "5s" parses as 5 but stops before the "s" and is
            // refused. The isfinite check is there for "inf" and "nan", which can parse as
            // numbers. Both 0 and MAX_WAIT_SECONDS itself are accepted.
            if (arg.empty() || !extra.empty() || ec != std::errc() || ptr != arg.data() + arg.size() ||
                !std::isfinite(seconds) || seconds < 0 || seconds > MAX_WAIT_SECONDS) {
                return fail("wait takes one number of seconds, 0 to " +
                            std::to_string(static_cast<int>(MAX_WAIT_SECONDS)));
            }
            c.op = Op::Wait;
            c.seconds = seconds;
        } else if (word == "tap" || word == "quit") {
            if (!rest.empty()) return fail(std::string(word) + " takes nothing");
            c.op = word == "tap" ? Op::Tap : Op::Quit;
        } else if (word == "click") {
            if (!oneArgument(Op::Click)) return fail("click takes one object name or path");
        } else if (word == "key") {
            if (!oneArgument(Op::Key)) return fail("key takes one key name");
            // Key names are checked here, so a misspelt key fails before any command of the script
            // has run.
            if (InputEvent::KeyFromName(c.name) == Key::Other) {
                return fail("unknown key '" + Excerpt(c.name) + "' (Space, Enter, Escape, Back, F11)");
            }
        } else if (word == "expect-scene") {
            if (!oneArgument(Op::ExpectScene)) return fail("expect-scene takes one scene name");
        } else if (word == "expect-sound") {
            if (!oneArgument(Op::ExpectSound)) return fail("expect-sound takes one sound name");
        } else if (word == "dump") {
            if (!oneArgument(Op::Dump)) return fail("dump takes one file name");
        } else if (word == "screenshot") {
            if (!oneArgument(Op::Screenshot)) return fail("screenshot takes one file name");
        } else if (word == "expect-text") {
            if (arg.empty()) return fail("expect-text takes an object name and the text");
            c.op = Op::ExpectText;
            c.name = std::string(arg);
            std::string_view expected = extra;
            // Removes one outer pair of quotes. The size check keeps a lone '"' from counting as
            // both ends; it stays as text. A text of "" in quotes becomes empty, and so does
            // leaving the text out.
            if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"') {
                expected = expected.substr(1, expected.size() - 2);
            }
            c.text = std::string(expected);
        } else {
            return fail(
                "unknown command (wait, tap, click, key, expect-scene, expect-text, expect-sound, dump, screenshot, "
                "quit)");
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

Result<AutomationScript> AutomationScript::Load(const std::string& path) {
    // A folder or a FIFO would read as nothing or block for ever.
    std::error_code ec;
    // The error_code overload does not throw; a path that is missing or cannot be examined gives
    // false and ends here too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        return Fail("'" + path + "' is not a regular file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail("cannot read '" + path + "'");
    }
    std::ostringstream text;
    text << in.rdbuf();
    Result<AutomationScript> script = Parse(text.str());
    if (!script) return Fail(path + ": " + script.Error());
    return script;
}

std::string AutomationScript::Excerpt(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Checked before each byte, so a text of exactly EXCERPT_LENGTH printable characters gets
        // no "...". An escape adds four characters at once, so 59 can grow to 63, and with the
        // dots the result is at most 66 long.
        if (out.size() >= EXCERPT_LENGTH) {
            out += "...";
            break;
        }
        // Unsigned, so that bytes from 0x80 up do not turn negative and index HEX out of range.
        // Byte 0xe9 is written as \xe9: 14 picks 'e', 9 picks '9'.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            out += ch;
        } else {
            static constexpr char HEX[] = "0123456789abcdef";
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 15];
        }
    }
    return out;
}

bool AutomationScript::TakesScreenshots() const {
    for (const Command& c : commands) {
        if (c.op == Op::Screenshot) return true;
    }
    return false;
}

} // namespace vorlix
