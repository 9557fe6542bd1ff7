#include "LevelFixture.hpp"

#include "engine/ads/TestAdsProvider.hpp"

#include <gmock/gmock.h>

namespace vorlix::test {
namespace {

using ::testing::Each;
using ::testing::Field;
using ::testing::SizeIs;

// The bot plays the whole game from the title, with the desktop's test adverts it has to close.
class AutoPlayerTest : public LevelFixture {
protected:
    AutoPlayer& StartBot(AutoPlayer::Settings settings) {
        StartGame(false, std::make_unique<TestAdsProvider>());
        return engine->AddSubsystem(std::make_unique<AutoPlayer>(settings));
    }
    static constexpr float FRAME = 1.0f / 60.0f;
    void Play(double seconds) { engine->RunFor(seconds, FRAME); }
};

TEST_F(AutoPlayerTest, UntilEndsEveryLevelAfterExactlyThatManyBlocksAndPlaysOn) {
    AutoPlayer& bot = StartBot({AutoPlayer::DEFAULT_ACCURACY, 4});
    Play(60);
    // The first level is followed by an interstitial that the bot closes; the later ones go
    // straight back to the title.
    ASSERT_GE(bot.LevelsPlayed(), 3);
    EXPECT_THAT(recorder.totals, Each(Field(&std::pair<int, int>::first, 4)));
    EXPECT_EQ(bot.LastCount(), 4);
    EXPECT_EQ(User().TotalCount, 4 * static_cast<int>(recorder.totals.size()));
}

TEST_F(AutoPlayerTest, UntilZeroMissesTheFirstBlock) {
    AutoPlayer& bot = StartBot({AutoPlayer::DEFAULT_ACCURACY, 0});
    Play(12);
    ASSERT_GE(bot.LevelsPlayed(), 1);
    EXPECT_EQ(recorder.totals.front(), std::make_pair(0, 0));
}

TEST_F(AutoPlayerTest, TheDefaultAccuracyMatchesEveryBlockSoTheTowerKeepsItsSize) {
    StartBot({});
    ASSERT_TRUE(StepUntil([this] { return Level() && Blocks().Count() >= 25; }, 90));
    EXPECT_EQ(Blocks().MatchedCount(), Blocks().Count());
    EXPECT_THAT(recorder.totals, SizeIs(0)) << "no miss";
}

TEST_F(AutoPlayerTest, ACoarseAccuracyCutsTheTowerDownUntilAMissEndsTheLevel) {
    AutoPlayer& bot = StartBot({60.0f, std::nullopt});
    Play(90);
    ASSERT_GE(bot.LevelsPlayed(), 1);
    EXPECT_GT(recorder.totals.front().first, 0);
}

// Two runs of the same length with the same settings end in the same place.
TEST_F(AutoPlayerTest, RunsWithAFixedFrameTimeRepeatExactly) {
    auto run = [this] {
        AutoPlayer& bot = StartBot({25.0f, std::nullopt});
        Play(45);
        std::vector<float> tops;
        if (Level()) {
            for (size_t i = 0; i < Level()->Find("3d/tower")->ChildCount(); ++i) {
                tops.push_back(Level()->Find("3d/tower")->GetChild(i)->transform().Position().x);
            }
        }
        auto result = std::make_tuple(bot.LevelsPlayed(), recorder.totals, tops);
        engine.reset();
        recorder.totals.clear();
        // The second run starts from a fresh record too.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
        return result;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_GE(std::get<0>(first), 1);
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace vorlix::test
