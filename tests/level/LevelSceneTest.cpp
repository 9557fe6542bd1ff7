#include "LevelFixture.hpp"

#include "ads/AdScene.hpp"
#include "core/types/AdType.hpp"
#include "platform/render/Camera.hpp"
#include "platform/system/Debug.hpp"
#include "platform/ui/Button.hpp"

#include <gmock/gmock.h>

namespace vorlix::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class LevelSceneTest : public LevelFixture {
protected:
    /// The level runs, ends with a miss and shows the continue offer.
    void PlayToOffer(int matches) {
        PlayMatches(matches);
        Miss();
        ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
    }
    /// The player takes the offer, and the rewarded advert opens, rewards and closes.
    void ContinueWithReward() {
        Scene().ContinueLevelWithAdClicked();
        EventCenter& bus = EventCenter::Instance();
        bus.TriggerAdOpened();
        bus.TriggerUserEarnedReward("coins", 10);
        bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    }
    int Stock(const char* which) const {
        const std::string name(which);
        if (name == "slow") return User().SlowSpeedCount;
        if (name == "size") return User().IncreaseSizeCount;
        return User().PrecisionCount;
    }
    void PressAllPowerUps() {
        Scene().SlowSpeedClicked();
        Scene().IncreaseSizeClicked();
        Scene().PrecisionClicked();
    }
    bool AnyPowerUpEnabled() const {
        return Ui().SlowSpeedButton->IsInteractable() || Ui().IncreaseSizeButton->IsInteractable() ||
               Ui().PrecisionButton->IsInteractable();
    }
    bool AllPowerUpsEnabled() const {
        return Ui().SlowSpeedButton->IsInteractable() && Ui().IncreaseSizeButton->IsInteractable() &&
               Ui().PrecisionButton->IsInteractable();
    }
    Camera* CameraNamed(const char* name) const {
        GameObject* object = Level()->FindInDescendants(name);
        return object ? object->GetComponent<Camera>() : nullptr;
    }
};

TEST_F(LevelSceneTest, AMissOnTheFirstStopEndsTheLevelWithNoBlocksAndOffersTheContinue) {
    StartGame();
    EnterLevel();
    Tap();
    Miss();

    EXPECT_EQ(Blocks().Count(), 0);
    EXPECT_THAT(recorder.totals, ElementsAre(Pair(0, 0)));
    EXPECT_TRUE(recorder.highScores.empty()) << "0 never beats a stored high score";
    EXPECT_EQ(TextOf(Ui().BlockCount), "0");
    EXPECT_EQ(TextOf(Ui().AddedGemCount), "0");
    EXPECT_EQ(TextOf(Ui().TotalCount), "0");
    EXPECT_TRUE(Shown("ContinueLevelWithAdUI"));
    EXPECT_TRUE(Shown("AddedGemCountHolder"));
    EXPECT_TRUE(Shown("TotalCountHolder"));
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_FALSE(Shown("CloseButton"));
    // The offer keeps the tower camera on.
    EXPECT_TRUE(Shown("TowerCamera"));
    EXPECT_FALSE(Shown("SceneryCamera"));
}

struct HighScoreCase {
    int stored;
    int landed;
    bool isNew;
    const char* label;
};

class LevelHighScoreTest : public LevelSceneTest, public ::testing::WithParamInterface<HighScoreCase> {};

TEST_P(LevelHighScoreTest, OnlyACountAboveTheHighScoreIsANewOneAndIsMarked) {
    const HighScoreCase c = GetParam();
    StartGame();
    User().HighScore = c.stored;
    EnterLevel();
    EXPECT_EQ(TextOf(Ui().HighScore), std::to_string(c.stored));
    LogCapture log;
    PlayMatches(c.landed);
    Miss();

    EXPECT_EQ(TextOf(Ui().HighScore), c.label);
    EXPECT_EQ(Main::Instance()->HighScore(), c.isNew ? c.landed : c.stored);
    EXPECT_EQ(recorder.highScores, c.isNew ? std::vector<int>{c.landed} : std::vector<int>{});
    EXPECT_EQ(Played("audio/new-high-score"), c.isNew);
    EXPECT_TRUE(log.Contains(std::string("playEndOfLevelSound, isNewLocationUnlocked = False, isNewHighScore = ") +
                             (c.isNew ? "True" : "False")));
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelHighScoreTest,
                         ::testing::Values(HighScoreCase{2, 2, false, "2"}, HighScoreCase{2, 3, true, "\u20223"},
                                           HighScoreCase{0, 1, true, "\u20221"}));

TEST_F(LevelSceneTest, AfterAContinueTheSecondEndReportsTheNewBlocksAndTheWholeLevelsMatches) {
    StartGame();
    const int gemsAtStart = User().GemCount;
    EnterLevel();
    PlayMatches(2);
    StopAt(50); // a cut: lands, but no match
    Miss();
    ASSERT_THAT(recorder.totals, ElementsAre(Pair(3, 2)));
    ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));

    ContinueWithReward();
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    EXPECT_FALSE(Shown("ContinueAd"));
    EXPECT_TRUE(Shown("CloseButton"));
    EXPECT_FALSE(Shown("NextButton"));
    EXPECT_FALSE(Shown("AddedGemCountHolder"));
    StepSeconds(3.05);
    ASSERT_NE(Tower().Moving, nullptr) << "play goes on after the countdown";
    EXPECT_EQ(Blocks().Count(), 3);

    Match();
    Match();
    Miss();
    EXPECT_THAT(recorder.totals, ElementsAre(Pair(3, 2), Pair(2, 4)));
    EXPECT_EQ(User().TotalCount, 5);
    const int gems = User().GemCount - gemsAtStart;
    EXPECT_EQ(TextOf(Ui().AddedGemCount), gems > 0 ? "+" + std::to_string(gems) : "0") << "gems of both ends";
    EXPECT_EQ(TextOf(Ui().TotalCount), "5");
    // The offer comes once: this end is final.
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    EXPECT_FALSE(Shown("TowerCamera"));
    EXPECT_TRUE(Shown("SceneryCamera"));
}

TEST_F(LevelSceneTest, ASecondNewHighScoreAfterTheContinueIsReportedAgain) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    ContinueWithReward();
    StepSeconds(3.05);
    Match();
    Miss();
    EXPECT_THAT(recorder.highScores, ElementsAre(1, 2));
    EXPECT_EQ(TextOf(Ui().HighScore), "\u20222");
}

TEST_F(LevelSceneTest, OnIOSTheLevelIsOverAtOnceWithTheSceneryCameraLoweredPerBlock) {
    StartGame(true);
    EnterLevel();
    Camera* scenery = CameraNamed("SceneryCamera");
    ASSERT_NE(scenery, nullptr);
    const Vector3 before = scenery->transform().LocalPosition();
    PlayMatches(3);
    Miss();

    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_FALSE(Shown("TowerCamera"));
    ASSERT_TRUE(Shown("SceneryCamera"));
    const Vector3 after = scenery->transform().LocalPosition();
    EXPECT_FLOAT_EQ(after.y, 1500.0f - 20.0f * 3);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.z, before.z);

    // Over: power-ups do nothing, a tap leaves.
    PressAllPowerUps();
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    const int counter = Main::Instance()->LevelsSinceInterstitial();
    Tap();
    EXPECT_EQ(Screen(), SceneType::Title) << "no interstitial on iOS";
    EXPECT_EQ(Main::Instance()->LevelsSinceInterstitial(), counter + 1);
}

TEST_F(LevelSceneTest, AnEmptyTowerPutsTheSceneryCameraAtItsTopHeight) {
    StartGame(true);
    EnterLevel();
    Tap();
    Miss();
    EXPECT_FLOAT_EQ(CameraNamed("SceneryCamera")->transform().LocalPosition().y, 1500.0f);
}

TEST_F(LevelSceneTest, AnUnlockEndsTheLevelWithTheNewLocationAndItsPanelLeadsThere) {
    StartGame();
    const auto& locations = Main::Instance()->Data().Locations();
    ASSERT_GE(locations.size(), 2u);
    User().TotalCount = locations[1].blockCountToUnlock - 1;
    EnterLevel();
    PlayMatches(1);
    Miss();

    EXPECT_EQ(User().UnlockedLocation, 1);
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI")) << "never offered after an unlock";
    EXPECT_TRUE(Shown("UnlockedLocationUI"));
    EXPECT_FALSE(Shown("UnlockedLocationHolder"));
    ASSERT_NE(Ui().UnlockedLocationThumbnail->GetSprite(), nullptr);
    EXPECT_EQ(Ui().UnlockedLocationThumbnail->GetSprite()->Path(), locations[1].foreground + "-thumbnail");
    EXPECT_TRUE(Shown("SceneryCamera"));
    EXPECT_TRUE(Played("audio/new-location"));

    const int counter = Main::Instance()->LevelsSinceInterstitial();
    Scene().NewLocationBackgroundClicked();
    EXPECT_THAT(recorder.locations, ElementsAre(1));
    EXPECT_EQ(User().CurrentLocation, 1);
    EXPECT_TRUE(Main::Instance()->IsNewLocation());
    EXPECT_EQ(Screen(), SceneType::Title);
    EXPECT_EQ(Main::Instance()->LevelsSinceInterstitial(), counter) << "an unlocked level is not counted";
}

TEST_F(LevelSceneTest, ClosingAfterAnUnlockAlsoMovesToTheNewLocation) {
    StartGame();
    User().TotalCount = Main::Instance()->Data().Locations()[1].blockCountToUnlock - 1;
    EnterLevel();
    PlayMatches(1);
    Miss();
    Tap();
    EXPECT_THAT(recorder.locations, ElementsAre(1));
    EXPECT_EQ(Screen(), SceneType::Title);
}

struct LeaveCase {
    int counter;
    SceneType next;
    int counterAfter;
};

class LevelLeaveTest : public LevelSceneTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LevelLeaveTest, ATapDuringTheOfferLeavesForTheInterstitialOnceTheCounterHasReachedIt) {
    const LeaveCase c = GetParam();
    StartGame();
    EnterLevel();
    Main::Instance()->SetLevelsSinceInterstitial(c.counter);
    PlayToOffer(1);
    Tap();
    EXPECT_EQ(Screen(), c.next);
    EXPECT_EQ(Main::Instance()->LevelsSinceInterstitial(), c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(Counters, LevelLeaveTest,
                         ::testing::Values(LeaveCase{0, SceneType::Title, 1}, LeaveCase{2, SceneType::Title, 3},
                                           LeaveCase{3, SceneType::Interstitial, 0},
                                           LeaveCase{7, SceneType::Interstitial, 0}));

TEST_F(LevelSceneTest, TheFirstLevelAfterStartUpAndThenEveryFourthIsFollowedByAnInterstitial) {
    StartGame();
    std::vector<SceneType> next;
    std::vector<int> counters;
    for (int level = 0; level < 5; ++level) {
        EnterLevel();
        Tap();
        Miss();
        Scene().CloseClicked(); // declines the offer
        next.push_back(Screen());
        counters.push_back(Main::Instance()->LevelsSinceInterstitial());
        if (Screen() == SceneType::Interstitial) {
            ASSERT_TRUE(StepUntil([this] { return engine->GetLoadedScene("Interstitial") != nullptr; }, 5));
            EventCenter::Instance().TriggerChangeScene(SceneType::Title, false);
        }
        ASSERT_TRUE(StepUntil([this] { return engine->GetLoadedScene("Title") != nullptr; }, 5));
    }
    EXPECT_THAT(next, ElementsAre(SceneType::Interstitial, SceneType::Title, SceneType::Title, SceneType::Title,
                                  SceneType::Interstitial));
    EXPECT_THAT(counters, ElementsAre(0, 1, 2, 3, 0));
}

TEST_F(LevelSceneTest, AContinuedLevelIsLeftForTheTitleWithoutCounting) {
    StartGame();
    EnterLevel();
    Main::Instance()->SetLevelsSinceInterstitial(3);
    PlayToOffer(0);
    ContinueWithReward();
    StepSeconds(3.05);
    Miss();
    Tap();
    EXPECT_EQ(Screen(), SceneType::Title);
    EXPECT_EQ(Main::Instance()->LevelsSinceInterstitial(), 3);
}

TEST_F(LevelSceneTest, PowerUpsAreRefusedBeforeTheFirstBlockAndDuringTheOffer) {
    StartGame();
    EnterLevel();
    EXPECT_FALSE(AnyPowerUpEnabled()) << "nothing slides yet";
    PressAllPowerUps();
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    EXPECT_EQ(Blocks().Count(), 0);
    EXPECT_FALSE(Shown("TimerCountdown"));

    Tap();
    EXPECT_TRUE(AllPowerUpsEnabled());
    Match();
    Miss();
    ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
    EXPECT_FALSE(AnyPowerUpEnabled());
    PressAllPowerUps();
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    EXPECT_EQ(Blocks().Count(), 1);
    EXPECT_FALSE(Shown("TimerCountdown"));
}

TEST_F(LevelSceneTest, WhileWaitingForTheAdvertAndDuringTheCountdownNothingIsSpentAndTapsStopNothing) {
    StartGame();
    EnterLevel();
    PlayToOffer(2);
    const UserData before = Stored();
    Scene().ContinueLevelWithAdClicked();
    EXPECT_FALSE(AnyPowerUpEnabled()) << "waiting for the advert: no block slides";
    PressAllPowerUps();
    // The block that missed is still falling: a tap must not stop it and end the level again.
    Tap();
    EXPECT_EQ(recorder.totals.size(), 1u);
    EXPECT_FALSE(Shown("TimerCountdown"));

    EventCenter& bus = EventCenter::Instance();
    bus.TriggerAdOpened();
    bus.TriggerUserEarnedReward("coins", 10);
    bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    ASSERT_TRUE(Shown("TimerCountdown"));
    EXPECT_FALSE(AnyPowerUpEnabled()) << "the 3-2-1 countdown: no block slides";
    PressAllPowerUps();
    Tap();
    StepSeconds(1.0);
    PressAllPowerUps();
    EXPECT_EQ(TextOf(Ui().TimerCountdown), "2") << "the continue countdown, not slow speed's";

    const UserData after = Stored();
    EXPECT_EQ(after.SlowSpeedCount, before.SlowSpeedCount);
    EXPECT_EQ(after.IncreaseSizeCount, before.IncreaseSizeCount);
    EXPECT_EQ(after.PrecisionCount, before.PrecisionCount);
    EXPECT_EQ(Stock("slow") + Stock("size") + Stock("precision"), 9);
    EXPECT_EQ(Blocks().Count(), 2);
    EXPECT_EQ(recorder.totals.size(), 1u);

    StepSeconds(2.05);
    ASSERT_NE(Tower().Moving, nullptr);
    EXPECT_TRUE(AllPowerUpsEnabled()) << "a block slides again";
    Scene().PrecisionClicked();
    EXPECT_EQ(Stock("precision"), 2);
    EXPECT_EQ(Stored().PrecisionCount, 2);
}

TEST_F(LevelSceneTest, SlowSpeedCountsDownFiveToOneAndCannotBeStartedAgainWhileItRuns) {
    StartGame();
    EnterLevel();
    Tap();
    Scene().SlowSpeedClicked();
    EXPECT_EQ(Stock("slow"), 2);
    EXPECT_EQ(TextOf(Ui().SlowSpeedCount), "2");
    EXPECT_FALSE(Ui().SlowSpeedButton->IsInteractable()) << "shown disabled while it runs";
    EXPECT_TRUE(Ui().PrecisionButton->IsInteractable());
    std::vector<std::string> labels;
    for (int second = 0; second < 5; ++second) {
        labels.push_back(Shown("TimerCountdown") ? TextOf(Ui().TimerCountdown) : "hidden");
        StepSeconds(0.5);
        Scene().SlowSpeedClicked();
        StepSeconds(0.5);
    }
    StepSeconds(0.05);
    labels.push_back(Shown("TimerCountdown") ? TextOf(Ui().TimerCountdown) : "hidden");
    EXPECT_THAT(labels, ElementsAre("5", "4", "3", "2", "1", "hidden"));
    EXPECT_EQ(Stock("slow"), 2) << "presses while it runs are refused";

    EXPECT_TRUE(Ui().SlowSpeedButton->IsInteractable());
    Scene().SlowSpeedClicked();
    EXPECT_EQ(Stock("slow"), 1) << "allowed again once it has run out";
}

TEST_F(LevelSceneTest, TheContinueCountsDownThreeToOneBeforePlayGoesOn) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    ContinueWithReward();
    std::vector<std::string> labels;
    for (int second = 0; second < 3; ++second) {
        labels.push_back(Shown("TimerCountdown") ? TextOf(Ui().TimerCountdown) : "hidden");
        EXPECT_EQ(Tower().Moving, nullptr);
        StepSeconds(1.0);
    }
    StepSeconds(0.05);
    labels.push_back(Shown("TimerCountdown") ? TextOf(Ui().TimerCountdown) : "hidden");
    EXPECT_THAT(labels, ElementsAre("3", "2", "1", "hidden"));
    EXPECT_NE(Tower().Moving, nullptr);
}

TEST_F(LevelSceneTest, IncreaseSizeAndPrecisionLandABlockButTheLabelWaitsForTheNextTap) {
    StartGame();
    EnterLevel();
    PlayMatches(1);
    ASSERT_EQ(TextOf(Ui().BlockCount), "1");
    Scene().IncreaseSizeClicked();
    EXPECT_EQ(Blocks().Count(), 2);
    EXPECT_EQ(Stock("size"), 2);
    EXPECT_EQ(TextOf(Ui().IncreaseSizeCount), "2");
    Scene().PrecisionClicked();
    EXPECT_EQ(Blocks().Count(), 3);
    EXPECT_EQ(Stock("precision"), 2);
    EXPECT_EQ(TextOf(Ui().BlockCount), "1");
    Match();
    EXPECT_EQ(TextOf(Ui().BlockCount), "4");
}

TEST_F(LevelSceneTest, ThePowerUpButtonIsDisabledOnceItsLastUseIsSpent) {
    StartGame();
    User().PrecisionCount = 1;
    EnterLevel();
    Tap();
    EXPECT_TRUE(Ui().PrecisionButton->IsInteractable());
    Scene().PrecisionClicked();
    EXPECT_EQ(TextOf(Ui().PrecisionCount), "0");
    EXPECT_FALSE(Ui().PrecisionButton->IsInteractable());
    Scene().PrecisionClicked();
    EXPECT_EQ(Stock("precision"), 0);
    EXPECT_EQ(Blocks().Count(), 1);
}

TEST_F(LevelSceneTest, AFailedContinueAdvertLeavesForTheTitle) {
    StartGame();
    EnterLevel();
    Main::Instance()->SetLevelsSinceInterstitial(3);
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    EXPECT_TRUE(Shown("ContinueAd"));
    EXPECT_TRUE(Shown("LoadingIcon"));
    EventCenter::Instance().TriggerRewardedAdCompleted(false);
    EXPECT_EQ(Screen(), SceneType::Title) << "a level with the continue taken shows no interstitial";
    EXPECT_EQ(Main::Instance()->LevelsSinceInterstitial(), 3);
}

TEST_F(LevelSceneTest, AnAdvertClosedWithoutARewardLeavesOneSecondLater) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    EventCenter::Instance().TriggerAdOpened();
    EXPECT_FALSE(Shown("LoadingIcon"));
    EventCenter::Instance().TriggerAdClosed(AdType::CONTINUE_LEVEL);
    StepSeconds(0.9);
    EXPECT_EQ(Screen(), SceneType::Level);
    StepSeconds(0.2);
    EXPECT_EQ(Screen(), SceneType::Title);
}

TEST_F(LevelSceneTest, ARewardThatComesJustAfterTheCloseStillContinues) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    EventCenter::Instance().TriggerAdOpened();
    EventCenter::Instance().TriggerAdClosed(AdType::CONTINUE_LEVEL);
    StepSeconds(0.5);
    EventCenter::Instance().TriggerUserEarnedReward("coins", 5);
    StepSeconds(0.6);
    EXPECT_EQ(Screen(), SceneType::Level);
    EXPECT_TRUE(Shown("TimerCountdown"));
    EXPECT_TRUE(Shown("CloseButton"));
}

TEST_F(LevelSceneTest, AContinueAdvertThatNeverComesIsGivenUpAfterTheTimeOutForGood) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    engine->RunFor(999.0, 0.5f);
    EXPECT_EQ(recorder.adErrors, 0);
    EXPECT_TRUE(Shown("ContinueAd"));
    engine->RunFor(1.5, 0.5f);
    EXPECT_EQ(recorder.adErrors, 1);
    EXPECT_FALSE(Shown("ContinueAd"));
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI")) << "the offer is gone with it";
    EXPECT_EQ(Level()->FindInDescendants("vorlix-continue-level"), nullptr) << "the advert is given up";

    // The offer cannot start a second wait.
    Scene().ContinueLevelWithAdClicked();
    EXPECT_FALSE(Shown("ContinueAd"));
    engine->RunFor(1001.0, 0.5f);
    EXPECT_EQ(recorder.adErrors, 1);

    // A tap is handled as in play, where no block slides: nothing stops, nothing ends twice.
    Tap();
    StepSeconds(0.1);
    EXPECT_EQ(Screen(), SceneType::Level);
    EXPECT_EQ(recorder.totals.size(), 1u);
    EXPECT_EQ(Blocks().Count(), 1);
    // The next control still leaves.
    std::string why;
    ASSERT_TRUE(PressAsPlayer("NextButton", why)) << why;
    EXPECT_EQ(Screen(), SceneType::Title);
}

TEST_F(LevelSceneTest, SlowSpeedEndingDuringTheWaitDoesNotKeepTheAdvertsTimeOutAlive) {
    StartGame();
    EnterLevel();
    Tap();
    Scene().SlowSpeedClicked();
    ASSERT_TRUE(Shown("TimerCountdown"));
    Miss(); // slow speed goes on running
    ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
    Scene().ContinueLevelWithAdClicked();
    StepSeconds(5.1); // slow speed's countdown ends while the time-out runs
    EventCenter& bus = EventCenter::Instance();
    bus.TriggerAdOpened(); // cancels the time-out, and only the time-out
    bus.TriggerUserEarnedReward("coins", 10);
    bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
    StepSeconds(3.05);
    ASSERT_NE(Tower().Moving, nullptr);
    engine->RunFor(AdScene::AD_LOAD_TIMEOUT + 5.0, 0.5f);
    EXPECT_EQ(recorder.adErrors, 0) << "the cancelled time-out never fires";
    EXPECT_EQ(Screen(), SceneType::Level);
}

TEST_F(LevelSceneTest, TheRealContinueAdvertRunsThroughTheAdsService) {
    StartGame();
    EnterLevel();
    PlayToOffer(1);
    Scene().ContinueLevelWithAdClicked();
    StepSeconds(0.1);
    const char* placement = "vorlix-continue-level";
    if (ads->IsInitializeRequested()) ads->CompleteInitialization();
    StepSeconds(0.1);
    ASSERT_TRUE(ads->LoadNow(placement));
    StepSeconds(0.1);
    ASSERT_TRUE(ads->Open(placement));
    StepSeconds(0.1);
    EXPECT_FALSE(Shown("ContinueLevelWithAdUI"));
    ASSERT_TRUE(ads->Reward(placement, 10));
    ASSERT_TRUE(ads->Close(placement));
    StepSeconds(0.1);
    EXPECT_TRUE(Shown("TimerCountdown"));
    StepSeconds(3.0);
    EXPECT_NE(Tower().Moving, nullptr);
    EXPECT_EQ(Screen(), SceneType::Level);
}

TEST_F(LevelSceneTest, TwoLeavingTapsInOneFrameCountTheLevelOnce) {
    StartGame(true);
    EnterLevel();
    Tap();
    Miss();
    const int counter = Main::Instance()->LevelsSinceInterstitial();
    LevelScene& scene = Scene();
    scene.Clicked();
    scene.Clicked();
    scene.CloseClicked();
    EXPECT_EQ(Main::Instance()->LevelsSinceInterstitial(), counter + 1);
}

} // namespace
} // namespace vorlix::test
