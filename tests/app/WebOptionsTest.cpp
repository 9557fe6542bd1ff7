/*
 * Checks how a page address becomes program options: `ParseWebQuery` turns the query into
 * arguments, and `parse` hands these to the parser of the command line. A known parameter with a
 * bad value is put in `refused`, an unknown one is listed in `ignored`, and neither turns into an
 * option. Inline scripts and replay codes are kept apart from the options, in `inlineScript` and
 * `inlineReplay`. Several tests follow a value through both steps, because the option parser has
 * checks of its own.
 */
#include "app/WebOptions.hpp"
#include "app/AppOptions.hpp"
#include "level/replay/ReplayCode.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

// The query through the same parser as the command line.
std::optional<int> parse(const WebArguments& web, AppOptions& options) {
    // The first argument stands for the program name, as in a real `argv`. The pointers below lead
    // into these strings, so the list must be complete before they are taken and must live until
    // the parser returns.
    std::vector<std::string> args{"vorlix"};
    args.insert(args.end(), web.options.begin(), web.options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(WebOptions, QueryParametersBecomeTheSameOptions) {
    const WebArguments web = ParseWebQuery("?autoplay-until=5&fixed-dt=0.02&frames=100&ads=no-fill");
    // Name and value stay joined in one argument. The platform was not in the query: it is added
    // at the end, as android because `ads` was given.
    EXPECT_EQ(web.options, (std::vector<std::string>{"--autoplay-until=5", "--fixed-dt=0.02", "--frames=100",
                                                     "--ads=no-fill", "--platform=android"}));
    AppOptions options;
    // An empty result means that the program may go on; a value would be the exit code to leave
    // with.
    EXPECT_FALSE(parse(web, options));
    // `autoplay` was not in the query either; `autoplay-until` switches it on.
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.autoplayUntil, 5);
    EXPECT_FLOAT_EQ(*options.fixedDt, 0.02f);
    EXPECT_EQ(options.frames, 100);
    EXPECT_EQ(options.ads, "no-fill");
    EXPECT_EQ(options.platform, "android");
}

TEST(WebOptions, WithoutAdvertParametersThePageBehavesAsTheBuildWithoutAdverts) {
    struct Case {
        const char* query;
        const char* platform;
    };
    // The platform is ios without `ads` and android with it, unless the address names one:
    // `platform=ios&ads=fill` stays ios.
    for (const Case& c : {Case{"", "ios"}, Case{"?autoplay", "ios"}, Case{"?ads=fill", "android"},
                          Case{"?platform=android", "android"}, Case{"?platform=ios&ads=fill", "ios"}}) {
        AppOptions options;
        EXPECT_FALSE(parse(ParseWebQuery(c.query), options)) << c.query;
        EXPECT_EQ(options.platform, c.platform) << c.query;
    }
}

TEST(WebOptions, TheBenchParameterIsTheBenchOptionWithItsChecks) {
    AppOptions tower;
    // `%3A` is decoded to a colon before the value is checked.
    EXPECT_FALSE(parse(ParseWebQuery("?bench=tower%3A1000&frames=300"), tower));
    EXPECT_EQ(tower.bench, "tower:1000");
    EXPECT_EQ(tower.frames, 300);
    const WebArguments bad = ParseWebQuery("?bench=tower:many");
    ASSERT_TRUE(bad.refused);
    EXPECT_EQ(bad.refused->parameter, "bench");
}

TEST(WebOptions, TheAutoplayFlagTakesAnOptionalAccuracy) {
    AppOptions alone;
    EXPECT_FALSE(parse(ParseWebQuery("autoplay"), alone));
    EXPECT_TRUE(alone.autoplay);
    // The accuracy is absent here, which is not the same as an accuracy of 0.
    EXPECT_FALSE(alone.autoplayAccuracy);
    AppOptions withAccuracy;
    EXPECT_FALSE(parse(ParseWebQuery("autoplay=2.5"), withAccuracy));
    EXPECT_FLOAT_EQ(*withAccuracy.autoplayAccuracy, 2.5f);
}

TEST(WebOptions, ScriptsArePackagedByNameOrGivenInline) {
    EXPECT_EQ(ParseWebQuery("script=tour").options.front(), "--script=/scripts/tour.txt");
    // `%20` and `+` both become a space and `;` becomes a line break, so one address can hold a
    // script of several lines.
    const WebArguments inline_ = ParseWebQuery("script=wait%203;expect-scene+Title;quit");
    ASSERT_TRUE(inline_.inlineScript);
    EXPECT_EQ(*inline_.inlineScript, "wait 3\nexpect-scene Title\nquit");
    // A path is no script's name: an address names no file, in the data folder or elsewhere.
    for (const char* query : {"script=..%2Fresources%2Fdata", "script=%2Fvorlix-data%2Fuser-data"}) {
        const WebArguments path = ParseWebQuery(query);
        ASSERT_TRUE(path.refused) << query;
        EXPECT_EQ(path.refused->parameter, "script");
    }
}

TEST(WebOptions, ValuesCannotBecomeOtherOptionsAndUnknownParametersAreSetAside) {
    // `--headless` is refused as a value of `ads`. The other three are not parameters of the page,
    // and they are set aside in the order of the address, even `x` with its broken escape.
    const WebArguments web = ParseWebQuery("ads=--headless&data-dir=/etc&headless&x=%zz");
    ASSERT_TRUE(web.refused);
    EXPECT_EQ(web.refused->parameter, "ads");
    EXPECT_EQ(web.ignored, (std::vector<std::string>{"data-dir", "headless", "x"}));
    // A script's value stays inside its option.
    const WebArguments script = ParseWebQuery("script=--headless");
    EXPECT_EQ(script.options.front(), "--script=/scripts/--headless.txt");
    AppOptions options;
    // The parser prints its refusal, so the output is captured to keep it out of the test's own.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto exitCode = parse(script, options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(exitCode);
    EXPECT_NE(*exitCode, 0);
    EXPECT_FALSE(options.headless);
}

// Each refusal names the parameter alone, as the address has it, and what it takes; the
// parameter after an empty one is not taken for its value.
TEST(WebOptions, EmptyAndOutOfRangeValuesAreRefusedByTheirOwnName) {
    struct Case {
        const char* query;
        const char* parameter; ///< null: accepted
    };
    // Limits are tried from both sides: `fixed-dt` takes 0.1 but not 0.11, `autoplay` 200 but not
    // 201, `frames` 10000000 but not 10000001. An empty value is accepted for `autoplay` and
    // `ads`, which may stand alone.
    for (const Case& c : {Case{"frames=&autoplay", "frames"},
                          Case{"script=", "script"},
                          Case{"bench=", "bench"},
                          Case{"fixed-dt=", "fixed-dt"},
                          Case{"platform=", "platform"},
                          Case{"autoplay-until=", "autoplay-until"},
                          Case{"fixed-dt=1e9&autoplay", "fixed-dt"},
                          Case{"fixed-dt=0.11", "fixed-dt"},
                          Case{"fixed-dt=0", "fixed-dt"},
                          Case{"fixed-dt=nan", "fixed-dt"},
                          Case{"autoplay=0", "autoplay"},
                          Case{"autoplay=201", "autoplay"},
                          Case{"autoplay-until=-1", "autoplay-until"},
                          Case{"autoplay-until=100001", "autoplay-until"},
                          Case{"frames=10000001", "frames"},
                          Case{"frames=1e3", "frames"},
                          Case{"bench=tower:100001", "bench"},
                          Case{"render-scale=0.5", "render-scale"},
                          Case{"render-scale=1.01", "render-scale"},
                          Case{"render-scale=", "render-scale"},
                          Case{"render-scale=1&bench=tower:1000", nullptr},
                          Case{"fixed-dt=0.1&autoplay=200&frames=10000000&autoplay-until=100000", nullptr},
                          Case{"autoplay=&ads", nullptr}}) {
        const WebArguments web = ParseWebQuery(c.query);
        if (!c.parameter) {
            // The streamed message is evaluated only when the check fails, and then `refused`
            // holds a value, so reading it here is valid.
            EXPECT_FALSE(web.refused) << c.query << ": " << web.refused->parameter;
            AppOptions options;
            EXPECT_FALSE(parse(web, options)) << c.query;
            continue;
        }
        ASSERT_TRUE(web.refused) << c.query;
        EXPECT_EQ(web.refused->parameter, c.parameter) << c.query;
        EXPECT_FALSE(web.refused->allowed.empty()) << c.query;
    }
}

} // namespace
} // namespace vorlix

namespace vorlix {
namespace {

// A shared run's code is outside input: decoded with the replay limits here, before the game
// starts, and refused by name with the reason.
TEST(WebOptions, AReplayCodeIsPlayedWhenSoundAndRefusedSayingWhyWhenNot) {
    // The record is consistent in itself, with two Stop events and two stop checks, so that its
    // code is accepted and the variants below fail by what was done to them.
    ReplayRecord run;
    run.gameVersion = "1.0.0";
    run.events = {{ReplayAction::Start, 0}, {ReplayAction::Stop, 640}, {ReplayAction::Stop, 3}};
    run.stopChecks = {7, 9};
    run.blocks = 1;
    const std::string code = ReplayCode::Encode(run);
    const WebArguments sound = ParseWebQuery("?fixed-dt=0.02&replay=" + code);
    EXPECT_FALSE(sound.refused);
    EXPECT_EQ(sound.inlineReplay, code);
    EXPECT_EQ(sound.options, (std::vector<std::string>{"--fixed-dt=0.02", "--platform=ios"}))
        << "the code goes to a file, not onto the command line";
    // The variants are the code cut short by two characters, the code with its first character
    // replaced, a short text with the same kind of start, and an option in place of a code.
    for (const std::string& bad :
         {code.substr(0, code.size() - 2), "2" + code.substr(1), std::string("1.zz"), std::string("--headless")}) {
        const WebArguments web = ParseWebQuery("replay=" + bad);
        ASSERT_TRUE(web.refused) << bad;
        EXPECT_EQ(web.refused->parameter, "replay");
        EXPECT_FALSE(web.inlineReplay);
        // Searching backwards from position 0 can match at the very start alone, so this tests how
        // the text begins.
        EXPECT_EQ(web.refused->problem.rfind("cannot be played: it ", 0), 0u) << web.refused->problem;
    }
    // An empty value gets its own reason, since there is no code to decode.
    EXPECT_EQ(ParseWebQuery("replay=").refused->problem, "has no value");
}

} // namespace
} // namespace vorlix
