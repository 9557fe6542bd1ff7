/*
 * Checks how configuration text becomes a GameJSON record, and then checks the packaged
 * configuration itself. The parsing tests start from one small valid document, change it, turn it
 * into text and hand it to ParseGameJSON, so a failure can be traced to that change. The result
 * holds either a value or an error text, and Ok() has to be asked before Value() or Error() is
 * read. The last test loads the real resource and holds it to rules that the parser does not
 * enforce in the tests above, such as rising thresholds and readable button colours.
 */
#include "core/data/GameJSON.hpp"

#include "core/types/SoundType.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/Debug.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlix {
namespace {

using nlohmann::json;

// The threshold and the sun are parameters because the tests need them to differ between
// locations. There is no "music" key, which shows that a location may leave it out.
json location(const char* name, int threshold, const char* sun) {
    return {{"name", name},
            {"background", std::string("locations/") + name + "/background"},
            {"foreground", std::string("locations/") + name + "/foreground"},
            {"sun", sun},
            {"controlColor", "#FFFFFF"},
            {"controlBGColor", "#3E7D4F"},
            {"headerTextColor", "#1F3D2B"},
            {"titleColor", "#245080AA"},
            {"blockType", "stone"},
            {"blockCountToUnlock", threshold}};
}

// Builds a new document on each call, so a test may change its copy freely. The JSON library reads
// a brace list made of string-keyed pairs as an object and other lists as arrays, and
// json::array() is needed where an array is to be empty. Six audio files and two rate links are
// the smallest numbers accepted, so removing one of either is already a fault.
json validDocument() {
    return {{"locations", {location("meadow", 0, "locations/meadow/sun"), location("harbour", 250, "")}},
            {"audioFiles", {"a/0", "a/1", "a/2", "a/3", "a/4", "a/5"}},
            {"adData",
             {{"isTestMode", true},
              {"gameIds", {{{"id", "g"}}}},
              {"placements", {{{"id", "vorlix-gems"}, {"isReady", false}}}},
              {"bannerPosition", 0},
              {"videoAdInterval", 4},
              {"adIntervalOffset", 1}}},
            {"productData", {{"consumables", {"c"}}, {"nonConsumables", json::array()}}},
            {"links",
             {{"website", "https://vorlix.example/"},
              {"facebook", "https://social.example/vorlix"},
              {"instagram", "https://photos.example/vorlix"},
              {"rate",
               {{{"store", "google-play"}, {"url", "https://play.example/v"}},
                {{"store", "app-store"}, {"url", "https://apps.example/v"}}}}}},
            {"gemsPerMatch", 1},
            {"gemsPer10Blocks", 5},
            {"gemsPerNewHighScore", 25}};
}

TEST(GameJson, AValidDocumentFillsEveryRecord) {
    auto parsed = ParseGameJSON(validDocument().dump(), "game.json");
    // The assertion ends the test on a failed parse, before Value() is read.
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const auto& game = parsed.Value();
    ASSERT_EQ(game.locations.size(), 2u);
    EXPECT_EQ(game.locations[1].name, "harbour");
    // An empty sun is accepted and kept as an empty string. A null sun is a fault, as the table in
    // the next test shows.
    EXPECT_EQ(game.locations[1].sun, "");
    EXPECT_EQ(game.locations[1].blockCountToUnlock, 250);
    // Eight hex digits, that is a colour with alpha, pass as well as six.
    EXPECT_EQ(game.locations[0].titleColor, "#245080AA");
    EXPECT_EQ(game.audioFiles[5], "a/5");
    EXPECT_TRUE(game.adData.isTestMode);
    EXPECT_EQ(game.adData.placements.at(0).id, "vorlix-gems");
    EXPECT_EQ(game.adData.videoAdInterval, 4);
    EXPECT_EQ(game.productData.consumables, std::vector<std::string>{"c"});
    EXPECT_EQ(game.links.rate.at(1).url, "https://apps.example/v");
    EXPECT_EQ(game.links.instagram, "https://photos.example/vorlix");
    EXPECT_EQ(game.gemsPer10Blocks, 5);
    EXPECT_EQ(game.gemsPerNewHighScore, 25);
}

// The place of a fault is given as a JSON pointer with array indices counted from 0, so
// "/locations/1/sun" is the sun of the second location.
TEST(GameJson, FaultsNameTheFileAndTheKeyThatIsWrong) {
    struct Case {
        const char* patch; // a JSON patch applied to the valid document
        const char* expected;
    };
    // 3000000000 is a valid JSON integer but lies above the 32-bit maximum of 2147483647, so it
    // has to be refused and not wrapped. A path ending in "/-" appends to the array: six additions
    // to the six files of the valid document give 12, one more than the limit of 11. The optional
    // music key is still checked for its type when it is present.
    const Case cases[] = {
        {R"([{"op":"remove","path":"/locations/1/blockCountToUnlock"}])",
         "game.json: /locations/1/blockCountToUnlock: required key is missing"},
        {R"([{"op":"remove","path":"/links"}])", "game.json: /links: required key is missing"},
        {R"([{"op":"replace","path":"/gemsPerMatch","value":"1"}])",
         "game.json: /gemsPerMatch: expected an integer, found a string"},
        {R"([{"op":"replace","path":"/gemsPer10Blocks","value":1.5}])",
         "/gemsPer10Blocks: expected an integer, found a number with a fraction"},
        {R"([{"op":"replace","path":"/gemsPer10Blocks","value":3000000000}])",
         "/gemsPer10Blocks: integer 3000000000 does not fit in 32 bits"},
        {R"([{"op":"replace","path":"/locations/0/blockCountToUnlock","value":-3000000000}])",
         "/locations/0/blockCountToUnlock: integer -3000000000 does not fit in 32 bits"},
        {R"([{"op":"replace","path":"/locations/0/controlColor","value":"red"}])",
         "/locations/0/controlColor: expected an HTML colour"},
        {R"([{"op":"replace","path":"/locations/1/titleColor","value":"#12345G"}])",
         "/locations/1/titleColor: expected an HTML colour"},
        {R"([{"op":"replace","path":"/locations/1/sun","value":null}])",
         "/locations/1/sun: expected a string, found null"},
        {R"([{"op":"replace","path":"/locations","value":[]}])", "/locations: expected at least one location"},
        {R"([{"op":"replace","path":"/locations","value":{}}])", "/locations: expected an array, found an object"},
        {R"([{"op":"replace","path":"/locations/0","value":"meadow"}])", "/locations/0: expected an object"},
        {R"([{"op":"remove","path":"/audioFiles/5"}])", "/audioFiles: expected 6 to 11 entries"},
        {R"([{"op":"add","path":"/audioFiles/-","value":"a/6"},{"op":"add","path":"/audioFiles/-","value":"a/7"},
             {"op":"add","path":"/audioFiles/-","value":"a/8"},{"op":"add","path":"/audioFiles/-","value":"a/9"},
             {"op":"add","path":"/audioFiles/-","value":"a/10"},{"op":"add","path":"/audioFiles/-","value":"a/11"}])",
         "/audioFiles: expected 6 to 11 entries (one per sound type), found 12"},
        {R"([{"op":"add","path":"/locations/0/music","value":3}])",
         "/locations/0/music: expected a string, found an integer"},
        {R"([{"op":"replace","path":"/audioFiles/2","value":7}])",
         "/audioFiles/2: expected a string, found an integer"},
        {R"([{"op":"remove","path":"/links/rate/1"}])", "/links/rate: expected at least 2 entries"},
        {R"([{"op":"remove","path":"/links/rate/0/url"}])", "/links/rate/0/url: required key is missing"},
        {R"([{"op":"replace","path":"/links","value":"x"}])", "/links: expected an object, found a string"},
        {R"([{"op":"replace","path":"/adData/placements/0/isReady","value":1}])",
         "/adData/placements/0/isReady: expected true or false, found an integer"},
        {R"([{"op":"remove","path":"/productData/nonConsumables"}])", "/productData/nonConsumables: required key"},
    };
    for (const auto& c : cases) {
        // patch() returns a changed copy, so no case carries over the edit of the one before.
        const json document = validDocument().patch(json::parse(c.patch));
        auto parsed = ParseGameJSON(document.dump(), "game.json");
        ASSERT_TRUE(!parsed.Ok()) << c.patch;
        const auto& error = parsed.Error();
        // A search is enough here because some expected texts leave out the file name or the end
        // of the message. The check after it makes sure that the file name still comes first.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.patch << "\n  gave: " << error;
        EXPECT_EQ(error.rfind("game.json: ", 0), 0u) << error;
    }
}

TEST(GameJson, MalformedTextNamesTheFileAndThePosition) {
    // In the second text the array is closed by the wrong bracket, which stands after two spaces
    // on the third line, hence column 3. The third text fails on its trailing comma.
    const std::pair<const char*, const char*> cases[] = {
        {"", "line 1, column 1"},
        {"{\n  \"locations\": [\n  }", "line 3, column 3"},
        {"{\"gemsPerMatch\": 1,}", "line 1"},
    };
    for (const auto& [text, position] : cases) {
        auto parsed = ParseGameJSON(text, "data/game.json");
        ASSERT_TRUE(!parsed.Ok()) << text;
        const auto& error = parsed.Error();
        EXPECT_EQ(error.rfind("data/game.json: malformed JSON: ", 0), 0u) << error;
        EXPECT_NE(error.find(position), std::string::npos) << error;
    }
    // This text is well-formed JSON, so the fault is one of type and not of syntax. As the root
    // has no key, "(document)" stands where the path would be.
    auto topLevel = ParseGameJSON("[1, 2]", "g.json");
    ASSERT_TRUE(!topLevel.Ok());
    EXPECT_EQ(topLevel.Error(), "g.json: (document): expected an object, found an array");
}

// Leaving out either section gives its default record. That goes for the whole section alone: if
// productData is present, its nonConsumables key is required.
TEST(GameJson, AdAndProductDataMayBeLeftOutAsAWhole) {
    json document = validDocument();
    document.erase("adData");
    document.erase("productData");
    auto parsed = ParseGameJSON(document.dump(), "game.json");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    EXPECT_EQ(parsed.Value().adData, AdData{});
    EXPECT_EQ(parsed.Value().productData, ProductData{});
}

TEST(GameJson, UnknownKeysAreIgnoredWithALogLineNamingThem) {
    // One stray key sits inside an array element and one at the top level, so the check for
    // unknown keys has to reach nested objects too.
    json document = validDocument();
    document["locations"][1]["colour"] = "#000000";
    document["adDta"] = json::object();
    LogCapture capture;
    auto parsed = ParseGameJSON(document.dump(), "game.json");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    EXPECT_TRUE(capture.Contains("game.json: ignoring unknown key /locations/1/colour"));
    EXPECT_TRUE(capture.Contains("game.json: ignoring unknown key /adDta"));
    // One line for each stray key and no others, so the keys of the valid document are all known.
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(GameJson, AMissingResourceIsAnErrorNamingIt) {
    auto parsed = LoadGameJSON("data/no-such-configuration");
    ASSERT_TRUE(!parsed.Ok());
    EXPECT_EQ(parsed.Error().rfind("data/no-such-configuration: configuration not found", 0), 0u) << parsed.Error();
}

// WCAG relative luminance of "#RRGGBB".
double luminance(const std::string& colour) {
    // The argument is the position of a two-digit pair, with 1, 3 and 5 stepping over the "#". In
    // "#3E7D4F" position 1 reads 3E, which is 62, or about 0.243 of full strength. Dark values are
    // scaled linearly and the others follow a power curve.
    auto channel = [&](int at) {
        const double c = std::stoi(colour.substr(static_cast<std::size_t>(at), 2), nullptr, 16) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

double contrast(const std::string& a, const std::string& b) {
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger luminance on top makes the order of the colours irrelevant. White on black
    // gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(GameJson, ThePackagedConfigurationLoadsWithTheGamesContent) {
    auto parsed = LoadGameJSON("data/game");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const auto& game = parsed.Value();

    // Stops the test on a short list, so front() below cannot be called on an empty one.
    ASSERT_GE(game.locations.size(), 6u);
    // A new player has a total of 0, so the first location must already be reached at that total.
    EXPECT_EQ(game.locations.front().blockCountToUnlock, 0);
    bool someLocationHasNoSun = false;
    for (std::size_t i = 0; i < game.locations.size(); ++i) {
        const auto& location = game.locations[i];
        if (i > 0) {
            // Thresholds must rise strictly because unlocking stops at the first one above the
            // total. A lower threshold placed after a higher one would stay locked although it had
            // been reached.
            EXPECT_GT(location.blockCountToUnlock, game.locations[i - 1].blockCountToUnlock) << location.name;
        }
        someLocationHasNoSun = someLocationHasNoSun || location.sun.empty();
        EXPECT_FALSE(location.blockType.empty()) << location.name;
        // Icons and labels must read on their buttons (WCAG AA for normal text).
        EXPECT_GE(contrast(location.controlColor, location.controlBGColor), 4.5) << location.name;
    }
    EXPECT_TRUE(someLocationHasNoSun);

    // The order matters as much as the names, because a sound's file is found by using its
    // SoundType value as the index. Swapping two entries would play the wrong sound without any
    // error.
    const std::vector<std::string> audio{
        "audio/block-matched",      "audio/block-offset",  "audio/block-fall",          "audio/new-high-score",
        "audio/new-location",       "audio/title",         "audio/power-up-slow-speed", "audio/power-up-increase-size",
        "audio/power-up-precision", "audio/shop-purchase", "audio/gems-rewarded"};
    EXPECT_EQ(game.audioFiles, audio);
    EXPECT_EQ(game.audioFiles.size(), static_cast<std::size_t>(SOUND_FILE_COUNT));
    for (const auto& location : game.locations) {
        // Each location's track travels with its pictures.
        EXPECT_EQ(location.music, location.background.substr(0, location.background.rfind('/')) + "/music")
            << location.name;
    }
    EXPECT_EQ(game.audioFiles[static_cast<int>(SoundType::TITLE)], "audio/title");

    // The stores must keep this order, since the rate link is picked by position: Android takes
    // entry 0 and iOS entry 1.
    EXPECT_EQ(game.links.rate.at(0).store, "google-play");
    EXPECT_EQ(game.links.rate.at(1).store, "app-store");
    for (const auto& url : {game.links.website, game.links.facebook, game.links.instagram, game.links.rate[0].url,
                            game.links.rate[1].url}) {
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    }
    // The parser checks type and size here, so a rate of 0 would load without complaint and simply
    // credit nothing.
    EXPECT_GT(game.gemsPerMatch, 0);
    EXPECT_GT(game.gemsPer10Blocks, 0);
    EXPECT_GT(game.gemsPerNewHighScore, 0);

    std::vector<std::string> placements;
    for (const auto& placement : game.adData.placements) placements.push_back(placement.id);
    EXPECT_EQ(placements, (std::vector<std::string>{"vorlix-interstitial", "vorlix-gems", "vorlix-continue-level"}));
}

} // namespace
} // namespace vorlix
