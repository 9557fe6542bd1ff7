/*
 * Plays a real level up to a miss, takes the offer to continue, and lets the scripted provider
 * decide how the advert goes. The helpers must run in order, acceptTheOffer before loadAndOpen,
 * since each asserts the state the next step starts from. From there a reward with the close leads
 * through a countdown back into the level, while a failure, a close without a reward or the player
 * leaving leads to the title. Tests that loop reset the engine at the end of a pass, so the next
 * one begins with a newly started game.
 */
#include "AdsFixture.hpp"
#include "core/events/AdEvents.hpp"
#include "core/main/GameContext.hpp"
#include "level/LevelFixture.hpp"

#include "engine/ads/RewardedAdObject.hpp"

#include <gmock/gmock.h>

namespace vorlix::test {
namespace {

// Serves both as the placement's name in the settings and as the name of its object below the
// level.
constexpr const char* CONTINUE = "vorlix-continue-level";

// The real level and its continue offer, with the advert played through the ads SDK by the
// scripted provider: what the player sees when the offer's advert arrives, or does not.
class ContinueAdTest : public LevelFixture {
protected:
    // A level that ended on a miss, with the offer accepted and its advert asked for.
    void acceptTheOffer() {
        StartGame();
        // Answered only if the game has asked for it. The load expected further down needs an
        // initialised SDK.
        if (ads->IsInitializeRequested()) ads->CompleteInitialization();
        EnterLevel();
        PlayMatches(2);
        Miss();
        ASSERT_TRUE(Shown("ContinueLevelWithAdUI"));
        ASSERT_FALSE(ads->IsLoadRequested(CONTINUE)) << "nothing loads before the offer is taken";
        Scene().ContinueLevelWithAdClicked();
        StepSeconds(0.05);
        ASSERT_TRUE(ads->IsLoadRequested(CONTINUE));
        ASSERT_TRUE(Shown("LoadingIcon"));
    }
    void loadAndOpen() {
        ASSERT_TRUE(ads->LoadNow(CONTINUE));
        StepSeconds(0.05);
        ASSERT_TRUE(ads->IsShowRequested(CONTINUE));
        ASSERT_TRUE(ads->Open(CONTINUE));
        StepSeconds(0.05);
        ASSERT_FALSE(Shown("LoadingIcon"));
        ASSERT_FALSE(Shown("ContinueLevelWithAdUI"));
    }
};

TEST_F(ContinueAdTest, ARewardResumesTheLevelAfterThreeTwoOne) {
    acceptTheOffer();
    loadAndOpen();
    // Taken while the advert is open, to show below that resuming leaves the number of blocks
    // unchanged although a new one is already sliding.
    const int count = Blocks().Count();
    ads->Reward(CONTINUE, 10);
    ads->Close(CONTINUE);
    StepSeconds(0.05);
    EXPECT_EQ(Screen(), SceneType::Level);
    EXPECT_TRUE(Shown("ContinueCountdown"));
    EXPECT_FALSE(Shown("ContinueAd"));
    EXPECT_EQ(Level()->FindInDescendants(CONTINUE), nullptr) << "the used placement object is gone";
    // The countdown takes one second for each of its three numbers, so it is over when these 3 s
    // have passed.
    StepSeconds(3.0);
    EXPECT_FALSE(Shown("ContinueCountdown"));
    EXPECT_NE(Tower().Moving, nullptr) << "a new block slides";
    EXPECT_EQ(Blocks().Count(), count);
    EXPECT_EQ(Screen(), SceneType::Level);
}

TEST_F(ContinueAdTest, AnAdvertClosedWithoutARewardLeavesForTheTitle) {
    for (bool rewardOfZero : {false, true}) {
        SCOPED_TRACE(rewardOfZero ? "reward of 0" : "no reward");
        acceptTheOffer();
        loadAndOpen();
        if (rewardOfZero) ads->Reward(CONTINUE, 0);
        ads->Close(CONTINUE);
        // The close starts a wait of one second for a late reward. At 0.9 s the level is still up;
        // the next 0.3 s bring it to 1.2 s, past the end of the wait.
        StepSeconds(0.9);
        EXPECT_EQ(Screen(), SceneType::Level) << "the reward may still come within a second";
        StepSeconds(0.3);
        StepUntil([this] { return engine->GetLoadedScene("Title") != nullptr; }, 2);
        EXPECT_EQ(Screen(), SceneType::Title);
        engine.reset();
    }
}

TEST_F(ContinueAdTest, AnAdvertThatFailsLeavesForTheTitleAtOnce) {
    struct Case {
        const char* name;
        bool (*step)(ScriptedAdsProvider&, std::string_view);
        bool loaded;
    };
    for (const Case& c : {Case{"failed to load", ScriptedStep<&ScriptedAdsProvider::FailToLoad>, false},
                          Case{"failed to show", ScriptedStep<&ScriptedAdsProvider::FailToShow>, true}}) {
        SCOPED_TRACE(c.name);
        acceptTheOffer();
        // A failure to show needs an advert that has loaded and been asked to show, while a
        // failure to load answers the request still pending.
        if (c.loaded) {
            ads->LoadNow(CONTINUE);
            StepSeconds(0.05);
        }
        ASSERT_TRUE(c.step(*ads, CONTINUE));
        // 0.05 s is far less than the one-second wait after a close, so this shows that a failure
        // skips that wait.
        StepSeconds(0.05);
        EXPECT_EQ(Screen(), SceneType::Title);
        engine.reset();
    }
}

TEST_F(ContinueAdTest, AContinueAdvertThePlayerClicksThroughStillContinuesWhenItCloses) {
    acceptTheOffer();
    loadAndOpen();
    ASSERT_TRUE(ads->LeaveApplication(CONTINUE));
    // No close has been reported yet, so the level has to keep waiting for one; the reward and
    // close below still decide.
    StepSeconds(0.5);
    EXPECT_EQ(Screen(), SceneType::Level) << "leaving the app through it does not end the level";
    ads->Reward(CONTINUE, 10);
    ads->Close(CONTINUE);
    StepSeconds(0.05);
    EXPECT_TRUE(Shown("ContinueCountdown"));
    StepSeconds(3.0);
    EXPECT_NE(Tower().Moving, nullptr);
    EXPECT_EQ(Screen(), SceneType::Level);
}

TEST_F(ContinueAdTest, WhileTheAdvertLoadsTheNextControlAndTheBackKeyLeaveAndNothingLateComesBack) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "next control");
        acceptTheOffer();
        // Read before leaving, because the check at the end expects leaving this way to keep the
        // count as it was.
        const int counter = GameContext::In(*engine)->LevelsSinceInterstitial();
        if (backKey) {
            PressBack();
        } else {
            std::string why;
            ASSERT_TRUE(PressAsPlayer("NextButton", why)) << "the next control stays reachable: " << why;
        }
        // The screen already counts as the title here, though its scene may still be loading;
        // StepUntil waits for that below.
        EXPECT_EQ(Screen(), SceneType::Title);

        // Callbacks that were on their way when the player left change nothing.
        AdEvents& bus = AdEvents::Of(*engine);
        // These go straight onto the bus, past the provider. Opened, rewarded and closed is the
        // sequence that would resume a level still listening.
        bus.TriggerAdOpened();
        bus.TriggerUserEarnedReward("coins", 10);
        bus.TriggerAdClosed(AdType::CONTINUE_LEVEL);
        bus.TriggerRewardedAdCompleted(false);
        // And the service's answer, arriving now, shows nothing: the advert was given up.
        ads->LoadNow(CONTINUE);
        StepSeconds(0.05);
        EXPECT_FALSE(ads->IsLoadRequested(CONTINUE)) << "the load was dropped";
        StepUntil([this] { return engine->GetLoadedScene("Title") != nullptr; }, 2);
        // Longer than the 3 s countdown, so a level resumed by mistake would have shown itself by
        // now.
        StepSeconds(4.0);
        EXPECT_EQ(Screen(), SceneType::Title);
        EXPECT_EQ(engine->GetLoadedScene("Level"), nullptr);
        EXPECT_FALSE(ads->IsShowRequested(CONTINUE));
        EXPECT_EQ(GameContext::In(*engine)->LevelsSinceInterstitial(), counter) << "a level with the continue taken";
        EXPECT_EQ(recorder.totals.size(), 1u);
        engine.reset();
        // The recorder is not part of the engine and keeps its totals over the reset. Without
        // clearing them the second pass would find two entries instead of one.
        recorder.totals.clear();
    }
}

} // namespace
} // namespace vorlix::test
