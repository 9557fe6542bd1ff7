// The game.json loader on any text: a document it accepts holds what the game relies on.

#include "Fuzz.hpp"

#include "core/data/GameJSON.hpp"

#include <string_view>

using namespace vorlix;

namespace {

// Accepts "#" with six or eight hex digits, hence the lengths 7 and 9. The length is tested first,
// so text[0] exists when it is read.
bool isColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The cast matters because isxdigit is undefined for negative values, which a plain char
        // above 127 can give.
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // One in two inputs is checked against a set of block templates too.
    const BlockTemplateCheck knownBlocks = [](const std::string& type) { return type == "stone" || type == "ice"; };
    // The choice hangs on the input's length, so the same input takes the same path on every run
    // and a failure can be reproduced.
    const GameJSONResult result = ParseGameJSON(text, "fuzz.json", size % 2 == 0 ? knownBlocks : BlockTemplateCheck{});
    if (!result) {
        fuzz::Check(result.Error().starts_with("fuzz.json: "), "a fault names the file");
        return 0;
    }
    const GameJSON& game = result.Value();
    fuzz::Check(!game.locations.empty(), "at least one location");
    fuzz::Check(game.audioFiles.size() >= 6 && game.audioFiles.size() <= 11, "one clip per sound");
    fuzz::Check(game.links.rate.size() >= 2, "a rate link for each platform");
    for (const LocationInfo& location : game.locations) {
        fuzz::Check(isColour(location.controlColor) && isColour(location.controlBGColor) &&
                        isColour(location.headerTextColor) && isColour(location.titleColor),
                    "colours are HTML colours");
        // Must use the same parity test as the call to ParseGameJSON: for odd sizes the loader got
        // no template check, so other block types may pass.
        if (size % 2 == 0) fuzz::Check(knownBlocks(location.blockType), "every block type has its template");
    }
    return 0;
}
