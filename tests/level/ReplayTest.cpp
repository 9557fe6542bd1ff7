#include "LevelFixture.hpp"
#include "core/events/AdEvents.hpp"
#include "core/main/GameContext.hpp"

#include "core/theme/BackgroundUI.hpp"
#include "core/theme/ColorUtils.hpp"
#include "level/replay/ChallengeMarker.hpp"
#include "level/replay/ReplayCode.hpp"
#include "level/replay/ReplayFiles.hpp"
#include "level/replay/ReplayPlayer.hpp"
#include "level/replay/ReplayWatch.hpp"
#include "platform/system/RegularFile.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "gameplay/tower/Tower.hpp"

#include <glm/geometric.hpp>

#include <random>

namespace vorlix::test {
namespace {

/// How a recorded run is played: the table below names one per row.
struct RunCase {
    const char* name;
    unsigned seed;
    int blocks;
    /// Every stop within a few units of the target: a streak of matches.
    bool perfect = false;
    bool powerUps = false;
    bool continues = false;
};

class ReplayTest : public LevelFixture, public ::testing::WithParamInterface<RunCase> {
protected:
    std::mt19937 rng{1};
    float longestFrame = 0.045f;

    void TickRandom() { engine->Tick(std::uniform_real_distribution<float>(0.004f, longestFrame)(rng)); }

    bool Ended() { return Scene().IsEnding() || Scene().ShowsResults(); }

    /// Frames of random length until the sliding block first comes within `offset` of the
    /// target, then a tap: where it stops depends on how the frames fell.
    void TapNear(float offset) {
        for (int frame = 0; frame < 2000; ++frame) {
            const auto reading = Tower();
            if (reading.Moving && glm::length(reading.Position - reading.Target) <= offset) break;
            TickRandom();
        }
        Tap();
    }

    void PlayBlocks(const RunCase& run, int count) {
        for (int i = 0; i < count && !Ended(); ++i) {
            if (run.powerUps && i == 2) Scene().SlowSpeedClicked();
            if (run.powerUps && i == 5) {
                Scene().IncreaseSizeClicked();
                continue;
            }
            if (run.powerUps && i == 7) {
                for (int frame = 0; frame < 7; ++frame) TickRandom();
                Scene().PrecisionClicked();
                continue;
            }
            const float reach = Tower().Reach;
            TapNear(run.perfect ? 3.0f : std::uniform_real_distribution<float>(0, 0.45f * reach)(rng));
        }
    }

    void MissAndWaitForResults() {
        if (!Ended()) {
            StepUntil([this] { return Tower().Moving != nullptr; }, 5);
            Miss(false);
        }
        ASSERT_TRUE(StepUntil([this] { return Scene().ShowsResults(); }, 3));
    }

    /// Plays one level as the row says, at frames of random length; what the level recorded.
    ReplayRecorder Record(const RunCase& run) {
        rng.seed(run.seed);
        longestFrame = run.perfect ? 0.01f : 0.045f;
        User().SlowSpeedCount = User().IncreaseSizeCount = User().PrecisionCount = 3;
        EnterLevel();
        Tap();
        PlayBlocks(run, run.blocks);
        MissAndWaitForResults();
        if (run.continues) {
            Scene().ContinueLevelWithAdClicked();
            AdEvents& bus = AdEvents::Of(*engine);
            bus.TriggerAdOpened();
            bus.TriggerUserEarnedReward("coins", 10);
            bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
            EXPECT_TRUE(StepUntil([this] { return Tower().Moving != nullptr; }, 5)) << "no block after the continue";
            PlayBlocks(run, 4);
            MissAndWaitForResults();
        }
        ReplayRecorder recorded = Scene().Recorder();
        // Straight back to the title, not by way of an interstitial advert.
        GameContext::In(*engine)->SetLevelsSinceInterstitial(0);
        Scene().CloseClicked();
        // The title stands and has saved what it saves on being shown.
        StepUntil([this] { return Screen() == SceneType::Title && engine->GetLoadedScene("Title"); }, 5);
        StepSeconds(0.5);
        return recorded;
    }

    /// Plays `record` back at frames of random length (other ones than it was recorded at).
    const ReplayWatch::Outcome& Watch(const ReplayRecord& record, unsigned seed) {
        rng.seed(seed);
        longestFrame = 0.05f;
        ReplayWatch::Of(*engine).Watch(record);
        auto& player = engine->AddSubsystem(std::make_unique<ReplayPlayer>());
        for (int frame = 0; frame < 20000 && !player.Finished(); ++frame) TickRandom();
        EXPECT_TRUE(player.Finished()) << "the playback never ended";
        static const ReplayWatch::Outcome none;
        const auto& outcome = ReplayWatch::Of(*engine).LastOutcome();
        return outcome ? *outcome : none;
    }

    std::vector<std::uint8_t> FileBytes(const char* name) const {
        return RegularFile::Read(folder / name, 1 << 20).Bytes;
    }
};

// Recorded at one set of frame lengths, watched at another: every stop the same to the bit,
// and watching leaves the save and the kept runs as they were.
TEST_P(ReplayTest, APlaybackBuildsTheRecordedTowerToTheBitAndSavesNothing) {
    const RunCase& run = GetParam();
    StartGame();
    const ReplayRecorder recorded = Record(run);
    const ReplayRecord& record = recorded.Record();
    ASSERT_EQ(record.events.front().action, ReplayAction::Start);
    ASSERT_EQ(record.stopChecks.size(), recorded.Stops().size());
    ASSERT_TRUE(ReplayCode::Decode(ReplayCode::Encode(record)).record) << "the level's record is a valid one";
    if (run.perfect) {
        EXPECT_GE(record.matches, run.blocks);
    }
    const auto taken = [&record](ReplayAction action) {
        return std::count_if(record.events.begin(), record.events.end(),
                             [action](const ReplayEvent& e) { return e.action == action; });
    };
    EXPECT_EQ(taken(ReplayAction::Precision), run.powerUps ? 1 : 0);
    EXPECT_EQ(taken(ReplayAction::Continue), run.continues ? 1 : 0);
    const auto save = FileBytes("user-data");
    const auto last = FileBytes(ReplayFiles::LAST_RUN);
    ASSERT_EQ(ReplayCode::Decode(std::string(last.begin(), last.end())).record, record) << "kept as the last run";
    const int gems = User().GemCount;

    const ReplayWatch::Outcome& outcome = Watch(record, run.seed + 100);
    EXPECT_TRUE(outcome.asRecorded) << outcome.line;
    EXPECT_EQ(outcome.line, "replay: " + std::to_string(record.blocks) + " blocks, " + std::to_string(record.matches) +
                                " matches, as recorded");
    EXPECT_EQ(ReplayWatch::Of(*engine).Played().Stops(), recorded.Stops()) << "positions and scales at every stop";
    EXPECT_EQ(ReplayWatch::Of(*engine).Played().Record().events, record.events);
    EXPECT_EQ(FileBytes("user-data"), save) << "watching saves nothing";
    EXPECT_EQ(FileBytes(ReplayFiles::LAST_RUN), last) << "a watched run is not kept";
    EXPECT_EQ(User().GemCount, gems) << "watching earns nothing";
}

INSTANTIATE_TEST_SUITE_P(Runs, ReplayTest,
                         ::testing::Values(RunCase{"RandomTapTimes", 7, 12}, RunCase{"AnotherDraw", 31, 20},
                                           RunCase{"PerfectStreak", 3, 14, true},
                                           RunCase{"PowerUps", 11, 12, false, true},
                                           RunCase{"AContinue", 19, 6, false, false, true},
                                           RunCase{"Everything", 23, 10, false, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

class ReplayShiftTest : public ReplayTest {};

// The recorded step is the one the stop happened at: one step either way is another tower.
TEST_F(ReplayShiftTest, ATapOneStepEarlierOrLaterPartsFromTheRecordingAtThatStop) {
    StartGame();
    const ReplayRecorder recorded = Record(RunCase{"Cuts", 5, 10});
    const auto& stops = recorded.Stops();
    // The first stop that cut: a match would snap onto the top either way.
    std::size_t cut = 0;
    while (cut < stops.size() && (cut == 0 ? stops[cut].matched > 0 : stops[cut].matched > stops[cut - 1].matched))
        ++cut;
    ASSERT_LT(cut + 1, stops.size()) << "the run has a cut before its end";
    for (int shift : {+1, -1}) {
        ReplayRecord shifted = recorded.Record();
        std::size_t stop = 0;
        for (ReplayEvent& e : shifted.events) {
            if (!ReplayRecord::Stops(e.action)) continue;
            if (stop++ == cut) e.step = static_cast<std::uint32_t>(static_cast<int>(e.step) + shift);
        }
        const ReplayWatch::Outcome& outcome = Watch(shifted, 77);
        EXPECT_FALSE(outcome.asRecorded) << "shifted by " << shift;
        EXPECT_EQ(outcome.differsAt, static_cast<int>(cut) + 1) << "shifted by " << shift;
        EXPECT_EQ(outcome.line, "replay: differs from the recording at stop " + std::to_string(cut + 1));
        StepUntil([this] { return Screen() == SceneType::Level && Scene().ShowsResults(); }, 5);
        GameContext::In(*engine)->SetLevelsSinceInterstitial(0);
        Scene().CloseClicked();
        StepUntil([this] { return Screen() == SceneType::Title; }, 5);
    }
}

// A run whose continue comes where the playback still builds ends there, not waiting for ever.
TEST_F(ReplayShiftTest, AContinueWhereThePlaybackBuildsOnEndsThePlaybackAsDiffering) {
    StartGame();
    ReplayRecord run = Record(RunCase{"Continued", 19, 6, false, false, true}).Record();
    const auto at = std::find(run.events.begin(), run.events.end(), ReplayEvent{ReplayAction::Continue, 0});
    ASSERT_NE(at, run.events.end());
    // Without the miss before it, the continue follows a stop that landed.
    const std::size_t stopsBefore = static_cast<std::size_t>(
        std::count_if(run.events.begin(), at - 1, [](const ReplayEvent& e) { return ReplayRecord::Stops(e.action); }));
    run.events.erase(at - 1);
    run.stopChecks.erase(run.stopChecks.begin() + static_cast<std::ptrdiff_t>(stopsBefore));
    ASSERT_FALSE(ReplayCode::Refusal(run)) << "a record the decoder lets through";
    const ReplayWatch::Outcome& outcome = Watch(run, 5);
    EXPECT_FALSE(outcome.asRecorded);
    EXPECT_GT(outcome.differsAt, 0);
}

// The watcher sees the run at its pace, doubled or skipped, and cannot build on it.
TEST_F(ReplayShiftTest, AWatchedRunAtDoublePaceOrSkippedIsTheSameAndAViewersTapsDoNotBuild) {
    StartGame();
    const ReplayRecorder recorded = Record(RunCase{"Paced", 13, 12, false, true});
    ReplayWatch::Of(*engine).Watch(recorded.Record());
    auto& player = engine->AddSubsystem(std::make_unique<ReplayPlayer>());
    ASSERT_TRUE(StepUntil([this] { return Level() && Tower().Moving != nullptr; }, 10));
    EXPECT_TRUE(Shown("WatchControls"));
    EXPECT_FALSE(Shown("SlowSpeedButton")) << "the run presses its own power-ups";

    const int count = Blocks().Count();
    const std::size_t actions = Scene().Recorder().Record().events.size();
    Tap();
    Scene().PrecisionClicked();
    EXPECT_EQ(Blocks().Count(), count);
    EXPECT_EQ(Scene().Recorder().Record().events.size(), actions) << "a viewer's tap is no action of the run";

    std::string why;
    ASSERT_TRUE(PressAsPlayer("WatchFasterButton", why)) << why;
    EXPECT_EQ(engine->TimeScale(), 2.0f);
    EXPECT_EQ(TextOf(Ui().WatchSpeedLabel), "\u00d71");
    StepSeconds(0.5);
    ASSERT_TRUE(PressAsPlayer("WatchSkipButton", why)) << why;
    EXPECT_EQ(engine->TimeScale(), static_cast<float>(LevelScene::SKIP_SPEED));
    ASSERT_TRUE(StepUntil([&player] { return player.Finished(); }, 600));
    const auto& outcome = ReplayWatch::Of(*engine).LastOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->asRecorded) << outcome->line;
    EXPECT_EQ(ReplayWatch::Of(*engine).Played().Stops(), recorded.Stops());
    EXPECT_EQ(engine->TimeScale(), 1.0f) << "the results at the game's own pace";
    EXPECT_FALSE(Shown("WatchControls"));
    // Over, a tap leaves as after any level.
    Tap();
    EXPECT_TRUE(StepUntil([this] { return Screen() == SceneType::Title; }, 5));
}

class ChallengeTest : public ReplayTest {
protected:
    ReplayPlayer& Offer(const ReplayRecord& record) {
        ReplayWatch::Of(*engine).Offer(record);
        auto& player = engine->AddSubsystem(std::make_unique<ReplayPlayer>());
        EXPECT_TRUE(StepUntil([this] { return Level() && Scene().IsChoosing(); }, 10)) << "no offer";
        return player;
    }
};

// Opened in a window, a shared run is offered first; chosen, it is watched as recorded.
TEST_F(ChallengeTest, AnOfferedRunWaitsForTheChoiceAndIsWatchedAsRecordedWhenChosen) {
    StartGame();
    const ReplayRecorder recorded = Record(RunCase{"Offered", 29, 6});
    ReplayPlayer& player = Offer(recorded.Record());
    EXPECT_TRUE(Shown("ChallengeUI"));
    EXPECT_EQ(TextOf(Ui().ChallengeOfferText), std::to_string(recorded.Record().blocks) + " blocks");
    StepSeconds(1);
    Tap();
    EXPECT_EQ(Tower().Moving, nullptr) << "nothing starts before the choice";
    std::string why;
    ASSERT_TRUE(PressAsPlayer("WatchButton", why)) << why;
    EXPECT_FALSE(Shown("ChallengeUI"));
    ASSERT_TRUE(StepUntil([&player] { return player.Finished(); }, 120));
    EXPECT_TRUE(ReplayWatch::Of(*engine).LastOutcome()->asRecorded) << ReplayWatch::Of(*engine).LastOutcome()->line;
    EXPECT_EQ(ReplayWatch::Of(*engine).Played().Stops(), recorded.Stops());
}

// Beat it: a level of the player's own, the challenger's top in glass above theirs until they
// pass it, and the verdict with the results; a location not unlocked gives the first.
TEST_F(ChallengeTest, BeatItPlaysALevelWithTheChallengersHeightMarkedAndSaysYouBeatIt) {
    StartGame();
    ReplayRecord run = Record(RunCase{"Short", 7, 3}).Record();
    const int target = run.blocks;
    ASSERT_GT(target, 0);
    run.location = 3;
    Offer(run);
    std::string why;
    ASSERT_TRUE(PressAsPlayer("BeatItButton", why)) << why;
    EXPECT_FALSE(Scene().IsWatching());
    EXPECT_EQ(Scene().ChallengeBlocks(), target);
    EXPECT_EQ(Blocks().BlockType(), GameContext::In(*engine)->Data().Locations()[0].blockType)
        << "location 3 is locked";
    EXPECT_EQ(TextOf(Ui().ChallengeTarget), "TO BEAT " + std::to_string(target));
    EXPECT_TRUE(Shown("ChallengeTarget"));

    const ChallengeMarker& marker = *Level()->GetComponent<ChallengeMarker>();
    Tap();
    for (int landed = 0; landed <= target; ++landed) {
        StepSeconds(0.3); // the lowering has ended
        std::vector<MeshRenderer*> meshes;
        Blocks().TopBlock()->GetComponentsInChildren(meshes);
        ASSERT_FALSE(meshes.empty());
        if (landed < target) {
            EXPECT_TRUE(marker.IsShown()) << landed;
            EXPECT_NEAR(
                marker.Centre().y,
                meshes.front()->GetBounds().center.y + static_cast<float>(target - landed) * Tower::Y_ADJUSTMENT, 0.01f)
                << landed;
        } else {
            EXPECT_FALSE(marker.IsShown()) << "level with the challenger: nothing left to mark";
        }
        Match();
    }
    const std::size_t reports = recorder.totals.size();
    Miss();
    EXPECT_EQ(recorder.totals.size(), reports + 1) << "a challenge is a level of the player's own: it counts";
    EXPECT_FALSE(Shown("ChallengeTarget"));
    EXPECT_TRUE(Shown("ChallengeVerdict"));
    EXPECT_EQ(TextOf(Ui().ChallengeVerdict), "YOU BEAT " + std::to_string(target) + "!");
}

// A shared run's level stands at the run's location, which the backdrop and the HUD's colours
// follow; leaving gives the player's own location back.
TEST_F(ChallengeTest, BeatingARunAtAnotherLocationShowsItsBackdropUntilTheLevelIsLeft) {
    StartGame();
    ReplayRecord run = Record(RunCase{"Elsewhere", 7, 2}).Record();
    run.location = 2;
    GameData& data = GameContext::In(*engine)->Data();
    data.User().UnlockedLocation = 3;
    ASSERT_EQ(data.User().CurrentLocation, 0);
    Offer(run);
    std::string why;
    ASSERT_TRUE(PressAsPlayer("BeatItButton", why)) << why;
    const BackgroundUI& backdrop = *engine->Find("Main")->GetComponent<BackgroundUI>();
    const auto shows = [&backdrop] { return backdrop.Background->GetSprite()->Path(); };
    EXPECT_EQ(shows(), data.Locations()[2].background);
    EXPECT_EQ(Blocks().BlockType(), data.Locations()[2].blockType);
    Color header;
    ASSERT_TRUE(ColorUtils::TryParseHtmlString(data.Locations()[2].headerTextColor, header));
    EXPECT_EQ(Ui().BlockCount->GetColor(), header) << "the HUD in the run's location's colours";
    Tap();
    Miss();
    StepSeconds(1.5);
    ASSERT_TRUE(PressAsPlayer("NextButton", why)) << why;
    StepSeconds(1);
    EXPECT_EQ(shows(), data.Locations()[0].background);
    EXPECT_EQ(data.User().CurrentLocation, 0) << "the player's own location is not changed";
}

} // namespace
} // namespace vorlix::test
