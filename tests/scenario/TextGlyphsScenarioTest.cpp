// The fonts in resources/fonts are cut to the glyphs the game shows (scripts/subset-fonts):
// every text on every screen, as the real program shows them, must be in both weights.

#include "engine/render/TextCache.hpp"
#include "engine/resources/Resources.hpp"
#include "support/GameProcess.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Splash, the three first titles (basic and power-up instructions, rate call), map, shop,
// settings with the statistics card, information, a level with a new high score, the
// continue offer and the advert.
const char* const EVERY_SCREEN = R"(wait 1
dump {D}/splash.json
wait 2.4
expect-scene Title
wait 3.2
dump {D}/title-basic-instructions.json
click CloseInstructionsButton
click MapButton
wait 0.3
expect-scene Map
dump {D}/map.json
click Location0Button
wait 0.3
expect-scene Title
dump {D}/title-power-up-instructions.json
click CloseInstructionsButton
click ShopButton
wait 0.3
expect-scene Shop
dump {D}/shop.json
click CloseButton
wait 0.3
dump {D}/title-rate.json
click CloseRateButton
click SettingsButton
wait 0.3
expect-scene Settings
dump {D}/settings.json
click StatsButton
wait 0.1
dump {D}/statistics.json
key Escape
wait 0.1
click InfoButton
wait 0.3
expect-scene Info
dump {D}/info.json
click CloseButton
wait 0.3
click CloseButton
wait 0.3
click StartButton
wait 0.5
expect-scene Level
tap
wait 0.9
tap
wait 0.3
dump {D}/level.json
tap
wait 1.5
dump {D}/results.json
click ContinueLevelWithAdButton
wait 1.2
dump {D}/advert.json
quit
)";

// Walks the JSON depth first and keeps each string stored under a "text" key, at whatever depth it
// sits. The set drops repeats, so a label shown on several screens is checked once.
void collectTexts(const nlohmann::json& node, std::set<std::string>& texts) {
    if (node.is_object()) {
        if (auto text = node.find("text"); text != node.end() && text->is_string())
            texts.insert(text->get<std::string>());
    }
    if (node.is_object() || node.is_array()) {
        // Iterating an object visits its values, so the string just collected comes round again as
        // a child and ends there, being neither object nor array.
        for (const auto& child : node) collectTexts(child, texts);
    }
}

/// Code points of UTF-8 text; an invalid byte gives U+FFFD, which no font here has.
std::vector<std::uint32_t> codePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length of the sequence: 0xC3 >> 5 is 6, so two
        // bytes follow the second pattern. A continuation byte such as 0x97 fits no pattern and
        // gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A sequence cut short by the end of the text counts as invalid too, which also keeps the
        // loop below inside the string. Stepping on by a single byte lets decoding pick up again
        // at the next lead byte.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte, and each further byte adds six bits.
        // For C3 97 the lead gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x17 = 0xD7, the
        // multiplication sign.
        std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Opens both weights afresh for each test and owns them until TearDown. Tests ask Missing for what
// a text lacks and compare the answer with an empty string, so a failure prints the list of absent
// characters.
class ShippedFonts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (const char* path : {vorlix::TextCache::REGULAR_FONT, vorlix::TextCache::BOLD_FONT}) {
            const auto file = vorlix::Resources::Find(path, {vorlix::TextCache::FONT_EXTENSION});
            ASSERT_TRUE(file) << path << vorlix::TextCache::FONT_EXTENSION << " is not in "
                              << vorlix::Resources::Root();
            // The size only has to be a valid one: whether a font has a glyph does not depend on
            // it.
            TTF_Font* font = TTF_OpenFont(file->c_str(), 48);
            ASSERT_NE(font, nullptr) << *file << ": " << TTF_GetError();
            // Only fonts that opened get here, so TearDown never closes a null one. It runs even
            // when SetUp fails, and then closes those opened so far.
            fonts.push_back({path, font});
        }
    }
    void TearDown() override {
        // The fonts must be closed while the library is still up, so this comes before TTF_Quit.
        for (auto& [name, font] : fonts) TTF_CloseFont(font);
        TTF_Quit();
    }

    /// The characters of `text` that a weight lacks, one line each.
    std::string Missing(const std::string& text) const {
        std::ostringstream out;
        for (const std::uint32_t cp : codePoints(text)) {
            // A newline only breaks the line and is never drawn, so no glyph is asked for.
            if (cp == '\n') continue;
            for (const auto& [name, font] : fonts) {
                if (TTF_GlyphIsProvided32(font, cp)) continue;
                out << name << " lacks U+" << std::hex << std::uppercase << cp << std::dec << " of \"" << text
                    << "\"\n";
            }
        }
        return out.str();
    }

    std::vector<std::pair<std::string, TTF_Font*>> fonts;
};

TEST_F(ShippedFonts, HoldEveryTextOfEveryScreen) {
    vorlix::test::TempFolder folder("vorlix-glyphs");
    std::string script = EVERY_SCREEN;
    // Each dump line holds the placeholder, so all are replaced. The search starts again from the
    // front, which ends only because the folder's path does not itself contain "{D}".
    for (auto at = script.find("{D}"); at != std::string::npos; at = script.find("{D}")) {
        script.replace(at, 3, folder.Path().string());
    }
    std::ofstream(folder.Path() / "screens.txt") << script;
    const auto run = vorlix::test::RunGame(folder.Path() / "data",
                                           {"--script", (folder.Path() / "screens.txt").string(), "--platform",
                                            "android", "--ads", "fill"},
                                           folder.Path() / "log.txt");
    ASSERT_EQ(run.exitCode, 0) << run.log;

    std::set<std::string> texts;
    // The iterator does not go down into subfolders, so nothing under "data" is read. The
    // extension keeps the script and the log out.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, a dump that does not parse becomes a discarded value, which
        // adds no texts.
        collectTexts(nlohmann::json::parse(in, nullptr, false), texts);
    }
    // The walk reached the screens whose texts go beyond plain letters and digits.
    for (const char* shown : {"Blocks stacked", "Locations unlocked", "Keep building?", "Stack up to the Night",
                              "A rating helps other players find the game."}) {
        EXPECT_TRUE(texts.count(shown)) << "no screen showed \"" << shown << "\"";
    }
    // Keeps the check from passing on plain letters alone: at least one text seen must go beyond
    // ASCII.
    bool sawNonAscii = false;
    for (const std::string& text : texts) {
        EXPECT_EQ(Missing(text), "");
        for (const std::uint32_t cp : codePoints(text)) sawNonAscii |= cp > 0x7F;
    }
    EXPECT_TRUE(sawNonAscii) << "the shop's and the advert's signs were not seen";
}

// Needs no run of the game. It asks both weights for space to tilde and for six signs beyond
// ASCII, of which U+2022 and U+2026 lie outside Latin-1.
TEST_F(ShippedFonts, KeepAllOfPrintableAsciiAndLatin1) {
    std::string text;
    // The tilde is 0x7E, so the loop ends with c at 0x7F, which still fits a signed char.
    for (char c = ' '; c <= '~'; ++c) text += c;
    text += "\u00A0\u00D7\u00E9\u00FF\u2022\u2026";
    EXPECT_EQ(Missing(text), "");
}

} // namespace
