/*
 * Turns a page's query string into command-line options, or into one refusal that says which
 * parameter was wrong and what it takes. ParseWebQuery splits the text into pairs, decodes each,
 * drops names the web build does not mirror into an ignored list, and checks the values before
 * building options from them. Script text and replay codes are handed back as content, because the
 * caller has to write them to a file before an option can name them. No state outlives a call; the
 * result carries everything.
 */
#include "app/WebOptions.hpp"

#include "app/Bench.hpp"
#include "engine/render/RenderScale.hpp"
#include "level/replay/ReplayCode.hpp"
#include "platform/system/HexDigit.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace vorlix {

namespace {

// application/x-www-form-urlencoded: '+' is a space, %XX a byte; a broken escape stays as written.
std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Runs on one name or value after the split at '&' and '=', so an escaped %26 or %3D ends
        // up as plain text inside it. "%41" gives 4 * 16 + 1 = 65, 'A'; in "%4" or "%zz" only the
        // '%' is copied here and the rest follows as ordinary characters.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
                   HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool mirrored(std::string_view name) {
    return std::find(std::begin(WEB_PARAMETERS), std::end(WEB_PARAMETERS), name) != std::end(WEB_PARAMETERS);
}

// A packaged script's name: letters, digits, '-' and '_' only, so it stays inside its folder.
bool isScriptName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::optional<double> number(const std::string& text) {
    // strtod skips leading white space by itself, so " 5" has to be turned away before the call.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The end check refuses trailing text such as "5x" and a value cut short by a zero byte;
    // isfinite refuses "inf" and "nan", which strtod reads as numbers.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long> wholeNumber(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading space or '+', and reports a number too large for long as an
    // error. A minus sign does parse, so "-1" is left to the range check.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The lower bound is excluded and the upper included: a fixed-dt of 0 is refused. The whole-number
// overload below includes both ends, so 0 frames is accepted.
bool within(std::optional<double> value, double above, double most) {
    return value && *value > above && *value <= most;
}

bool within(std::optional<long> value, long least, long most) { return value && *value >= least && *value <= most; }

// What each parameter takes, as the page tells a visitor. `alone`: it may stand without a value.
struct Parameter {
    std::string_view name;
    bool alone;
    std::string_view allowed;
};

// These texts are only shown; the checks are in accepted(), so a changed limit has to be changed
// in both. Each name in WEB_PARAMETERS needs a row here, or parameter() would answer with the
// first row's text and `alone` flag.
constexpr Parameter PARAMETERS[] = {
    {"autoplay", true,
     "nothing (the bot plays), or how close the bot taps: a number of world units above 0, at most 200"},
    {"autoplay-until", false, "a whole number of blocks from 0 to 100000, after which the bot ends each level"},
    {"fixed-dt", false, "a number of seconds per frame above 0, at most 0.1 (0.02 is 50 frames a second)"},
    {"frames", false, "a whole number of frames from 0 to 10000000"},
    {"script", false, "the name of a packaged script (tour), or a script's commands separated by ';'"},
    {"ads", true, "nothing (test adverts fill), or one of fill, no-fill, fail-show, leave, no-reward, silent"},
    {"platform", false, "android or ios"},
    {"bench", false, "tower:N (N from 0 to 100000) or level"},
    {"render-scale", false, "a number from 0.7072 to 1 (1 is the screen's full resolution)"},
    {"replay", false, "the code of a run shared from Vorlix, as the game wrote it (it begins with 1.)"},
};

const Parameter& parameter(std::string_view name) {
    for (const Parameter& p : PARAMETERS)
        if (p.name == name) return p;
    return PARAMETERS[0]; // mirrored() has checked the name
}

// Whether `value` (not empty) is one the parameter takes.
bool accepted(std::string_view name, const std::string& value) {
    // A name without a branch of its own falls through to the script rule at the end, so a new
    // parameter needs one here. A replay never gets this far: ParseWebQuery decodes it first.
    if (name == "autoplay") return within(number(value), 0, WEB_MAX_AUTOPLAY_ACCURACY);
    if (name == "autoplay-until") return within(wholeNumber(value), 0, WEB_MAX_AUTOPLAY_UNTIL);
    if (name == "fixed-dt") return within(number(value), 0, WEB_MAX_FIXED_DT);
    if (name == "frames") return within(wholeNumber(value), 0, WEB_MAX_FRAMES);
    if (name == "ads") {
        for (const char* outcome : {"fill", "no-fill", "fail-show", "leave", "no-reward", "silent"})
            if (value == outcome) return true;
        return false;
    }
    if (name == "platform") return value == "android" || value == "ios";
    if (name == "render-scale") {
        const std::optional<double> scale = number(value);
        // The last step serves as the lower bound, so the table has to keep its smallest scale at
        // the end.
        return scale && *scale >= RenderScale::STEPS[std::size(RenderScale::STEPS) - 1] && *scale <= 1;
    }
    if (name == "bench") {
        std::string error;
        return ParseBenchTarget(value, error).has_value();
    }
    // script: a packaged script's name or a script's text, never a path (a missing packaged
    // script is the option parser's to report).
    return isScriptName(value) || value.find_first_of(" \n;") != std::string::npos;
}

} // namespace

WebArguments ParseWebQuery(std::string_view query) {
    WebArguments out;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    bool platformGiven = false;
    bool adsGiven = false;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // Empty pairs are normal: a link with only a replay after '#' arrives as "&replay=CODE",
        // whose first pair is empty.
        if (pair.empty()) continue;
        // Only the first '=' separates, so a value may contain more of them: "a=b=c" is the name
        // "a" with the value "b=c".
        const std::size_t eq = pair.find('=');
        const std::string name = decode(pair.substr(0, eq));
        const std::string value = eq != std::string_view::npos ? decode(pair.substr(eq + 1)) : std::string();
        if (!mirrored(name)) {
            out.ignored.push_back(name);
            continue;
        }
        // The first refusal is the one reported. The loop still runs on, so that unknown names
        // further along are collected in `ignored`.
        if (out.refused) continue;
        const Parameter& p = parameter(name);
        if (value.empty() && !p.alone) {
            out.refused = WebRefusal{name, "has no value", std::string(p.allowed)};
            continue;
        }
        if (name == "replay") {
            const ReplayCode::Decoded replay = ReplayCode::Decode(value);
            if (!replay.record) {
                out.refused = WebRefusal{name, "cannot be played: " + replay.refusal, std::string(p.allowed)};
            } else {
                // The decoded record serves only as the check; the code itself is passed on as
                // text.
                out.inlineReplay = value;
            }
            continue;
        }
        if (!value.empty() && !accepted(name, value)) {
            out.refused = WebRefusal{name, "cannot be '" + value + "'", std::string(p.allowed)};
            continue;
        }
        // Reached only by accepted values, and noted before the bare "?ads" is skipped below, so
        // that it still counts when the platform is chosen.
        platformGiven |= name == "platform";
        adsGiven |= name == "ads";
        if (name == "script") {
            // A space, line break or ';' marks script text rather than a name: "a;b" becomes two
            // lines. A '+' in the address has already become a space, so "a+b" is text too.
            if (value.find_first_of(" \n;") != std::string::npos) {
                std::string text = value;
                std::replace(text.begin(), text.end(), ';', '\n');
                out.inlineScript = std::move(text);
                continue;
            }
            // Without those separators, accepted() can only have passed the value as a script
            // name, so it holds no '/' or '.' that could lead out of the folder.
            out.options.push_back("--script=" + std::string(WEB_SCRIPTS_FOLDER) + "/" + value + ".txt");
            continue;
        }
        // "?ads" alone is the test adverts' default: only the platform follows from it.
        if (name == "ads" && value.empty()) continue;
        // "?autoplay" is the flag alone; "?autoplay=" too.
        out.options.push_back(value.empty() ? "--" + name : "--" + name + "=" + value);
    }
    // An explicit platform wins wherever it stands in the query, which is why this waits for the
    // loop to end. "?ads=fill" yields --ads=fill and --platform=android; "?frames=5" yields
    // --frames=5 and --platform=ios.
    if (!platformGiven) out.options.push_back(adsGiven ? "--platform=android" : "--platform=ios");
    return out;
}

} // namespace vorlix
