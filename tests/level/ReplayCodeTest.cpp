/*
 * Checks the text form of a recorded run and the files that runs are kept in. MakeRun builds
 * records shaped like a level's own, with a start, stops that each have a check, and in longer
 * runs power-ups and a continue. The code tests encode such records, spoil the text or the record
 * in one place, and expect either the same record back or a refusal with its reason. The file
 * tests point the engine's data path at a temporary folder and follow which run is kept there.
 */
#include "level/replay/ReplayCode.hpp"
#include "engine/scene/Engine.hpp"
#include "level/replay/ReplayFiles.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/RegularFile.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace vorlix::test {
namespace {

/// A run of `blocks` stops at slide steps a player's taps give (a block crosses its track in
/// about 700 steps), with a power-up of each kind and a continue when long enough.
ReplayRecord MakeRun(int blocks, unsigned seed = 1) {
    // The generator is seeded by the argument, so the same blocks and seed give the same run
    // again, while different seeds keep the runs of the file tests apart.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::uint32_t> step(150, 1400);
    ReplayRecord run;
    run.gameVersion = "1.0.0";
    run.location = 3;
    run.events.push_back({ReplayAction::Start, 0});
    std::uint16_t check = 0;
    for (int i = 0; i < blocks; ++i) {
        // IncreaseSize and Precision take the place of a plain stop and so get a check below.
        // SlowSpeed is an extra event ahead of the stop at i = 4 and gets none.
        ReplayAction action = ReplayAction::Stop;
        if (i == 3) action = ReplayAction::IncreaseSize;
        if (i == 5) action = ReplayAction::Precision;
        if (i == 4) run.events.push_back({ReplayAction::SlowSpeed, step(rng) / 4});
        run.events.push_back({action, step(rng)});
        // Each check is worked out from the stop and the check before it, so it depends on the
        // whole run up to there.
        check = ReplayStop{i + 1, i / 2, static_cast<float>(i), 0, 1, 1, 1}.Check(check);
        run.stopChecks.push_back(check);
    }
    run.blocks = blocks;
    run.matches = blocks / 2;
    if (blocks > 8) {
        // The miss, the continue taken there and the miss after it.
        run.events.push_back({ReplayAction::Stop, 9});
        run.stopChecks.push_back(check);
        run.events.push_back({ReplayAction::Continue, 0});
    }
    // The miss that ends the run. A run of 10 blocks now has 15 events, and the next line brings
    // it to 12 checks, one for each stop; the decoder refuses a record where these do not fit.
    run.events.push_back({ReplayAction::Stop, 4});
    run.stopChecks.push_back(check);
    return run;
}

TEST(ReplayCode, ARunRoundTripsAsURLSafeTextAndAHundredBlocksFitInOneKilobyte) {
    for (int blocks : {0, 1, 10, 100, 1000}) {
        const ReplayRecord run = MakeRun(blocks, static_cast<unsigned>(blocks));
        const std::string code = ReplayCode::Encode(run);
        // The set is the URL-safe base64 alphabet plus the dot that follows the format number.
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
                  std::string::npos)
            << code;
        // The line end is added on purpose: a code read as a line of text must decode like the
        // bare one.
        const ReplayCode::Decoded decoded = ReplayCode::Decode(code + "\n");
        ASSERT_TRUE(decoded.record) << blocks << " blocks: " << decoded.refusal;
        EXPECT_EQ(*decoded.record, run) << blocks << " blocks";
        if (blocks == 100) {
            EXPECT_LE(code.size(), 1024u);
        }
    }
}

// Anything but a whole, unaltered code of a known format is refused, with the reason.
TEST(ReplayCode, CutAlteredFutureOversizedAndMalformedCodesAreRefusedSayingWhy) {
    const std::string code = ReplayCode::Encode(MakeRun(20));
    std::string altered = code;
    // Picks B where the character is already A, so it surely changes. The length and the alphabet
    // stay valid, which leaves only the check to notice it.
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';

    ReplayRecord tooMany = MakeRun(0);
    tooMany.events.assign(ReplayCode::MAX_EVENTS + 1, ReplayEvent{ReplayAction::Stop, 1});
    // Filling the list overwrote the start; it is put back so that the run is refused for its
    // length and not for how it begins.
    tooMany.events.front().action = ReplayAction::Start;
    ReplayRecord startsTwice = MakeRun(2);
    startsTwice.events.insert(startsTwice.events.begin() + 2, ReplayEvent{ReplayAction::Start, 0});
    ReplayRecord continuesFirst = MakeRun(2);
    continuesFirst.events.insert(continuesFirst.events.begin() + 1, ReplayEvent{ReplayAction::Continue, 0});
    ReplayRecord slidesForever = MakeRun(2);
    slidesForever.events[1].step = ReplayCode::MAX_STEP + 1;
    ReplayRecord checksMissing = MakeRun(5);
    checksMissing.stopChecks.pop_back();
    ReplayRecord scoreTooHigh = MakeRun(5);
    // MakeRun(5) has six stops, so 50 blocks cannot have landed in it.
    scoreTooHigh.blocks = 50;

    // substr(1) keeps the dot, so only the format number is exchanged, while substr(2) drops both.
    // The rows that encode a spoilt record give whole text with a matching check, so only the
    // rules on its contents can refuse them.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a replay code"},
        {"cut at the end", code.substr(0, code.size() - 3), "cut short"},
        {"cut by one", code.substr(0, code.size() - 1), "cut short"},
        {"cut to half", code.substr(0, code.size() / 2), "cut short"},
        {"cut to its format", "1.", "cut short"},
        {"one character altered", altered, "check does not match"},
        {"a future format", "2" + code.substr(1), "newer version of the game (replay format 2)"},
        {"far future", "9999" + code.substr(1), "newer version"},
        {"an old format", "0" + code.substr(1), "not a replay code"},
        {"oversized", "1." + std::string(ReplayCode::MAX_CHARS + 8, 'A'), "too long"},
        {"no format", code.substr(2), "not a replay code"},
        {"not base64", "1.abc$def", "not a replay code"},
        {"a link's whole address", "https://example.org/#replay=" + code, "not a replay code"},
        {"too many actions", ReplayCode::Encode(tooMany), "too many actions"},
        {"two starts", ReplayCode::Encode(startsTwice), "starts twice"},
        {"a continue before any miss", ReplayCode::Encode(continuesFirst), "continue follows no miss"},
        {"a step beyond the limit", ReplayCode::Encode(slidesForever), "slides too long"},
        {"a check missing", ReplayCode::Encode(checksMissing), "checks do not fit"},
        {"more blocks than stops", ReplayCode::Encode(scoreTooHigh), "score does not fit"},
    };
    for (const auto& c : cases) {
        const ReplayCode::Decoded decoded = ReplayCode::Decode(c.text);
        EXPECT_FALSE(decoded.record) << c.what;
        EXPECT_NE(decoded.refusal.find(c.reason), std::string::npos) << c.what << ": " << decoded.refusal;
    }
}

class ReplayFilesTest : public ::testing::Test {
protected:
    ReplayFilesTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-replays-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the X's in place, which is why
        // it gets the string's own buffer.
        if (::mkdtemp(pattern.data())) folder = pattern;
        AppEnvironment::Of(engine).SetPersistentDataPath(folder.string());
    }
    ~ReplayFilesTest() override {
        // This overload reports a failure in the code where the other one throws, and an exception
        // must not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::optional<ReplayRecord> Kept(const char* name) const { return ReplayFiles::Read(folder / name).record; }

    Engine engine;
    std::filesystem::path folder;
};

TEST_F(ReplayFilesTest, TheLastRunIsAlwaysKeptAndTheBestOnlyWhenItHasMoreBlocks) {
    const ReplayRecord ten = MakeRun(10, 1);
    const ReplayRecord five = MakeRun(5, 2);
    const ReplayRecord twelve = MakeRun(12, 3);
    ReplayFiles::Keep(engine, ten);
    EXPECT_EQ(Kept(ReplayFiles::LAST_RUN), ten);
    EXPECT_EQ(Kept(ReplayFiles::BEST_RUN), ten);
    ReplayFiles::Keep(engine, five);
    EXPECT_EQ(Kept(ReplayFiles::LAST_RUN), five);
    EXPECT_EQ(Kept(ReplayFiles::BEST_RUN), ten) << "fewer blocks do not replace the best";
    // A damaged best run is replaced by the next one.
    std::ofstream(folder / ReplayFiles::BEST_RUN) << "1.garbage\n";
    // The same five blocks lost to ten a moment ago. They win now because the damaged file yields
    // no record to compare with.
    ReplayFiles::Keep(engine, five);
    EXPECT_EQ(Kept(ReplayFiles::BEST_RUN), five);
    ReplayFiles::Keep(engine, twelve);
    EXPECT_EQ(Kept(ReplayFiles::BEST_RUN), twelve);
    EXPECT_EQ(Kept(ReplayFiles::LAST_RUN), twelve);
}

TEST_F(ReplayFilesTest, AFileThatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    const std::filesystem::path fifo = folder / "fifo.vorlix-replay";
    // Opening a pipe that has no writer normally blocks, so a reader that did not look at the kind
    // of file first would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.vorlix-replay");
    std::ofstream(folder / "large.vorlix-replay") << std::string(ReplayCode::MAX_CHARS + 10, 'A');
    for (const char* name :
         {"fifo.vorlix-replay", "folder.vorlix-replay", "large.vorlix-replay", "none.vorlix-replay"}) {
        const ReplayCode::Decoded read = ReplayFiles::Read(folder / name);
        EXPECT_FALSE(read.record) << name;
        EXPECT_FALSE(read.refusal.empty()) << name;
    }
}

} // namespace
} // namespace vorlix::test
