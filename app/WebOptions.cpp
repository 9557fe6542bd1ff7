/*
 * Turns a page's URL query into command-line arguments for the game. ParseWebQuery cuts the query
 * at each '&', decodes name and value, and sorts each non-empty pair into one of three places: an
 * option, an ignored name, or the text of an inline script. The options keep the query's order,
 * with a default platform added last when the query gives none.
 */
#include "app/WebOptions.hpp"

#include "platform/system/HexDigit.hpp"

#include <algorithm>

namespace vorlix {

namespace {

// application/x-www-form-urlencoded: '+' is a space, %XX a byte; a broken escape stays as written.
std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
                   HexDigitValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a plus sign. It stays one, since the loop never reads
            // its own output again.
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
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped separator stays data: "script=a%26b"
        // gives the value "a&b", not two pairs.
        const std::string name = decode(pair.substr(0, eq));
        const bool hasValue = eq != std::string_view::npos;
        const std::string value = hasValue ? decode(pair.substr(eq + 1)) : std::string();
        if (!mirrored(name)) {
            out.ignored.push_back(name);
            continue;
        }
        platformGiven |= name == "platform";
        adsGiven |= name == "ads";
        if (name == "script") {
            // The test sees the decoded value: "script=a+1;b" counts as text and becomes the lines
            // "a 1" and "b". A later text replaces an earlier one.
            if (value.find_first_of(" \n;") != std::string::npos) {
                std::string text = value;
                std::replace(text.begin(), text.end(), ';', '\n');
                out.inlineScript = std::move(text);
                continue;
            }
            // Not a name a packaged script can have: the parser reports the missing file.
            const std::string file = isScriptName(value) ? std::string(WEB_SCRIPTS_FOLDER) + "/" + value + ".txt"
                                                         : value;
            out.options.push_back("--script=" + file);
            continue;
        }
        // "?autoplay" is the flag alone; "?autoplay=" too.
        out.options.push_back(hasValue && !value.empty() ? "--" + name + "=" + value : "--" + name);
    }
    // A `platform` in the query wins over `ads`, which is passed on as its own option in either
    // case.
    if (!platformGiven) out.options.push_back(adsGiven ? "--platform=android" : "--platform=ios");
    return out;
}

} // namespace vorlix
