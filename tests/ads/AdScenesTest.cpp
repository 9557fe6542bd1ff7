/*
 * Plays the ad service's part for the interstitial and rewarded-gems screens and checks where each
 * one leads. A test shows a screen, which asks the SDK for its placement's load, then tells the
 * scripted provider to load, fail, open, reward or close that placement. Such a report reaches the
 * screen only on a following Step, so reports are followed by a Step before anything is checked,
 * and a requested screen change gets a few more frames to finish. The outcome is read from three
 * places: the screen now shown, the gem count and offer flag in the game's data, and the
 * recorder's event lines.
 */
#include "AdsFixture.hpp"
#include "core/events/AdEvents.hpp"
#include "core/main/GameContext.hpp"

#include "ads/AdScene.hpp"
#include "ads/InterstitialScene.hpp"
#include "ads/RewardedGems.hpp"
#include "core/timer/Timer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <functional>

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Both names have to match entries in ads/placements.json, because a placement the settings do not
// know never asks for a load.
constexpr const char* INTERSTITIAL = "vorlix-interstitial";
constexpr const char* GEMS = "vorlix-gems";

class AdScenesTest : public AdsFixture {
protected:
    // Placements start loading by themselves only once the SDK is initialised, so without this the
    // load request that openAdvertOn expects would not be there.
    AdScenesTest() { InitializeAds(); }

    // Shows the screen and lets its advert load and open.
    void openAdvertOn(SceneType screen, const char* placement) {
        // The Step after LoadNow delivers the report, and the screen answers it by asking for the
        // show within that same frame. An ASSERT that fails in here ends only this helper, not the
        // test that called it.
        ShowScreen(screen);
        ASSERT_TRUE(ads->IsLoadRequested(placement));
        ASSERT_TRUE(ads->LoadNow(placement));
        Step();
        ASSERT_TRUE(ads->IsShowRequested(placement));
        ASSERT_TRUE(ads->Open(placement));
        Step();
    }
    // Lets a requested screen change finish.
    void settle() { Step(5); }

    GameObject* loadingIcon() const {
        // The icon is looked up afresh on each call and is null while the screen's scene is not
        // loaded. The lookup must also find an inactive icon, since a test below reads
        // ActiveSelf() after the icon was hidden.
        Scene* scene = engine->GetLoadedScene("RewardedGems");
        return scene ? scene->FindObject("LoadingIcon", true) : nullptr;
    }
};

// ---------------------------------------------------------------- interstitial screen

TEST_F(AdScenesTest, TheInterstitialScreenShowsItsAdvertAndReturnsToTheTitleWhenItCloses) {
    openAdvertOn(SceneType::Interstitial, INTERSTITIAL);
    EXPECT_TRUE(IsShown(SceneType::Interstitial));
    ads->Close(INTERSTITIAL);
    Step();
    settle();
    EXPECT_TRUE(IsShown(SceneType::Title));
}

TEST_F(AdScenesTest, TheInterstitialScreenReturnsToTheTitleOnEveryFailure) {
    // ScriptedStep turns a member of the provider into a plain function, so the way to fail can
    // sit in a table. `loadFirst` is false only where the failure answers the load itself; the
    // other two need an advert that has loaded and been asked to show.
    struct Case {
        const char* name;
        bool (*step)(ScriptedAdsProvider&, std::string_view);
        bool loadFirst;
    };
    for (const Case& c : {Case{"failed to load", ScriptedStep<&ScriptedAdsProvider::FailToLoad>, false},
                          Case{"failed to show", ScriptedStep<&ScriptedAdsProvider::FailToShow>, true},
                          Case{"left the app", ScriptedStep<&ScriptedAdsProvider::LeaveApplication>, true}}) {
        SCOPED_TRACE(c.name);
        ShowScreen(SceneType::Interstitial);
        if (c.loadFirst) {
            ads->LoadNow(INTERSTITIAL);
            Step();
        }
        ASSERT_TRUE(c.step(*ads, INTERSTITIAL));
        Step();
        // Five frames of 0.02 s, so the title has to be up within 0.1 s of the failure.
        settle();
        EXPECT_TRUE(IsShown(SceneType::Title));
    }
}

TEST_F(AdScenesTest, TwoLeavingEventsInARowStillEndOnTheTitleOnce) {
    openAdvertOn(SceneType::Interstitial, INTERSTITIAL);
    // Leaving the app and then the close arrive in one frame: both ask for the title.
    ads->LeaveApplication(INTERSTITIAL);
    ads->Close(INTERSTITIAL);
    Step();
    settle();
    EXPECT_TRUE(IsShown(SceneType::Title));
    // Two more seconds give a second screen change, left over from the doubled request, time to
    // show itself.
    StepSeconds(2);
    EXPECT_TRUE(IsShown(SceneType::Title));
}

TEST_F(AdScenesTest, TheInterstitialScreenGivesUpAfter1000SecondsWithAnAdvertError) {
    ShowScreen(SceneType::Interstitial);
    // Frames of 0.5 s keep the long wait cheap: 2 frames for each second instead of 50. This stops
    // 1 s before the time-out, and the 1.5 s further down end 0.5 s after it.
    StepSeconds(AdScene::AD_LOAD_TIMEOUT - 1, 0.5f);
    EXPECT_TRUE(IsShown(SceneType::Interstitial));
    EXPECT_THAT(Events(), Not(Contains("AdError")));
    StepSeconds(1.5, 0.5f);
    settle();
    EXPECT_THAT(Events(), Contains("AdError"));
    EXPECT_TRUE(IsShown(SceneType::Title));
}

// ---------------------------------------------------------------- rewarded-gems screen

// Subscribed after the screen: sees what the screen did with OnAdLoaded before the advert shows.
struct LoadedWatcher {
    // The bus belongs to the engine and must outlive the watcher, whose destructor still
    // unsubscribes through this reference. A watcher local to a test body meets this, as the
    // fixture resets the engine later.
    AdEvents& bus;
    std::function<void()> check;
    LoadedWatcher(AdEvents& events, std::function<void()> onLoaded) : bus(events), check(std::move(onLoaded)) {
        bus.OnAdLoaded.Subscribe(this, &LoadedWatcher::OnAdLoaded);
    }
    ~LoadedWatcher() { bus.OnAdLoaded.Unsubscribe(this, &LoadedWatcher::OnAdLoaded); }
    void OnAdLoaded(AdType) { check(); }
};

TEST_F(AdScenesTest, TheLoadingIconGoesJustBeforeTheAdvertShows) {
    ShowScreen(SceneType::RewardedGems);
    ASSERT_NE(loadingIcon(), nullptr);
    EXPECT_TRUE(loadingIcon()->ActiveSelf());
    std::vector<std::string> seen;
    // The check has to run inside the event. By the end of that Step the show has already been
    // requested, so a look from outside could not tell which came first.
    LoadedWatcher watcher(AdEvents::Of(*engine), [&] {
        seen.push_back(std::string(loadingIcon()->ActiveSelf() ? "icon shown" : "icon hidden") +
                       (ads->IsShowRequested(GEMS) ? ", advert shown" : ", advert not shown yet"));
    });
    ads->LoadNow(GEMS);
    Step();
    // Exactly one entry also shows that the load was announced once.
    EXPECT_THAT(seen, ElementsAre("icon hidden, advert not shown yet"));
    EXPECT_TRUE(ads->IsShowRequested(GEMS));
}

// The gems come with the close, and the screen shows them arrive: the "+200" flies into the
// count, which then reads the new total, before the shop returns.
TEST_F(AdScenesTest, AnyPositiveRewardGrantsExactly200GemsAtTheCloseShowsThemArriveThenTheShop) {
    // The amount only has to be above zero; its size does not change the grant. Each pass adds the
    // same 200 gems, so the total grows by 800 over the four passes, which is why `gems` is read
    // again each time.
    for (double amount : {0.001, 1.0, 10.0, 1e9}) {
        SCOPED_TRACE(amount);
        const int gems = Gems();
        openAdvertOn(SceneType::RewardedGems, GEMS);
        ads->Reward(GEMS, amount);
        ads->Close(GEMS);
        // One Step delivers both the reward and the close.
        Step();
        EXPECT_EQ(Gems(), gems + GameContext::GEMS_PER_REWARDED_AD);
        GameObject* gain = engine->Find("Gain");
        ASSERT_NE(gain, nullptr) << "the gain is shown at once";
        EXPECT_EQ(gain->GetComponent<Text>()->GetText(), "+200");
        // The stored total has already grown here, while the label still shows the old one. The
        // label catches up only when the "+200" lands, so leaving during the flight would not cost
        // the player the gems.
        EXPECT_EQ(engine->Find("GemCount")->GetComponent<Text>()->GetText(), std::to_string(gems));
        const float startY = gain->GetComponent<RectTransform>()->AnchoredPosition.y;
        StepSeconds(RewardedGems::REWARD_FLIGHT_SECONDS * 0.5);
        EXPECT_GT(gain->GetComponent<RectTransform>()->AnchoredPosition.y, startY + 100) << "on its way up";
        // The second half of the flight plus 0.05 s, which is two and a half frames, so that
        // rounding to whole frames cannot stop just short of the landing.
        StepSeconds(RewardedGems::REWARD_FLIGHT_SECONDS * 0.5 + 0.05);
        EXPECT_EQ(engine->Find("GemCount")->GetComponent<Text>()->GetText(),
                  std::to_string(gems + GameContext::GEMS_PER_REWARDED_AD));
        EXPECT_TRUE(IsShown(SceneType::RewardedGems));
        // After the landing the screen stays up for the hold time, and only then is the shop asked
        // for.
        StepSeconds(RewardedGems::REWARD_HOLD_SECONDS);
        settle();
        EXPECT_EQ(Gems(), gems + GameContext::GEMS_PER_REWARDED_AD);
        EXPECT_TRUE(IsShown(SceneType::Shop));
    }
}

TEST_F(AdScenesTest, NoRewardOrARewardOfZeroReturnsToTheShopWithoutGems) {
    for (bool rewardOfZero : {false, true}) {
        SCOPED_TRACE(rewardOfZero ? "reward of 0" : "no reward");
        const int gems = Gems();
        openAdvertOn(SceneType::RewardedGems, GEMS);
        if (rewardOfZero) ads->Reward(GEMS, 0.0);
        ads->Close(GEMS);
        Step();
        // A close without a reward does not end the screen at once, because the reward may still
        // follow. 1.1 s is long enough for that wait to run out.
        StepSeconds(1.1);
        settle();
        EXPECT_EQ(Gems(), gems);
        EXPECT_TRUE(IsShown(SceneType::Shop));
        // The recorder keeps its lines across both passes, so this covers the earlier pass as
        // well.
        EXPECT_THAT(Events(), Not(Contains("AdjustGemCount 200")));
    }
}

TEST_F(AdScenesTest, ARewardThatComesAfterTheCloseWithinASecondStillGrantsTheGems) {
    const int gems = Gems();
    openAdvertOn(SceneType::RewardedGems, GEMS);
    ads->Close(GEMS);
    Step();
    // 0.6 s after the close the screen is still waiting, so the reward below is accepted and
    // starts the same flight and hold as one that came before the close.
    StepSeconds(0.6);
    EXPECT_EQ(Gems(), gems);
    ASSERT_TRUE(ads->Reward(GEMS, 10));
    Step();
    EXPECT_EQ(Gems(), gems + 200);
    StepSeconds(RewardedGems::REWARD_FLIGHT_SECONDS + RewardedGems::REWARD_HOLD_SECONDS + 0.05);
    settle();
    // Checked again after the shop has returned, to show that the late reward was credited once
    // and not a second time on leaving.
    EXPECT_EQ(Gems(), gems + 200);
    EXPECT_TRUE(IsShown(SceneType::Shop));
}

TEST_F(AdScenesTest, AGemsAdvertThatFailsBeforeItOpensReturnsToTheShopAtOnceAndTheOfferStays) {
    struct Case {
        const char* name;
        bool (*step)(ScriptedAdsProvider&, std::string_view);
        bool loadFirst;
    };
    for (const Case& c : {Case{"failed to load", ScriptedStep<&ScriptedAdsProvider::FailToLoad>, false},
                          Case{"failed to show", ScriptedStep<&ScriptedAdsProvider::FailToShow>, true}}) {
        SCOPED_TRACE(c.name);
        const int gems = Gems();
        ShowScreen(SceneType::RewardedGems);
        if (c.loadFirst) {
            ASSERT_TRUE(ads->LoadNow(GEMS));
            Step();
        }
        ASSERT_TRUE(c.step(*ads, GEMS));
        Step();
        // Only the screen change is waited for. A failure before opening has no reward to wait
        // for, unlike a close.
        settle();
        EXPECT_TRUE(IsShown(SceneType::Shop));
        EXPECT_EQ(Gems(), gems);
        EXPECT_TRUE(GameContext::In(*engine)->GetIsGemsRewardAvailable())
            << "an advert that never showed costs nothing";
    }
}

TEST_F(AdScenesTest, TheCloseControlLeavesEitherAdvertScreenAndGivesTheAdvertUp) {
    struct Case {
        SceneType screen;
        const char* placement;
        SceneType next;
    };
    // Each advert screen has its own way out: the gems screen leads to the shop and the
    // interstitial to the title.
    for (const Case& c : {Case{SceneType::RewardedGems, GEMS, SceneType::Shop},
                          Case{SceneType::Interstitial, INTERSTITIAL, SceneType::Title}}) {
        SCOPED_TRACE(ToString(c.screen));
        const int gems = Gems();
        ShowScreen(c.screen);
        // A screen's scene is loaded under the text of its SceneType, so the same value serves for
        // the lookup.
        Scene* scene = engine->GetLoadedScene(std::string(ToString(c.screen)));
        ASSERT_NE(scene, nullptr);
        GameObject* close = scene->FindObject("CloseButton", true);
        ASSERT_NE(close, nullptr) << "a way on while the advert loads";
        ASSERT_TRUE(close->ActiveInHierarchy());
        ASSERT_TRUE(ads->IsLoadRequested(c.placement));
        close->GetComponent<Button>()->Click();
        Step();
        // The load was dropped: an answer now reaches nobody and nothing opens over the next screen.
        EXPECT_FALSE(ads->LoadNow(c.placement));
        settle();
        EXPECT_TRUE(IsShown(c.next));
        EXPECT_FALSE(ads->IsShowRequested(c.placement));
        EXPECT_EQ(Gems(), gems);
        EXPECT_TRUE(GameContext::In(*engine)->GetIsGemsRewardAvailable());
    }
}

TEST_F(AdScenesTest, TheOfferCountsAsTakenWhenTheAdvertOpensAndFromThenOnItsCloseDecides) {
    const int gems = Gems();
    ShowScreen(SceneType::RewardedGems);
    ads->LoadNow(GEMS);
    Step();
    // Loading alone leaves the offer available; it is the opening that uses it up. A player whose
    // advert loads but fails to show can therefore try again.
    EXPECT_TRUE(GameContext::In(*engine)->GetIsGemsRewardAvailable()) << "loaded is not yet seen";
    ads->Open(GEMS);
    Step();
    EXPECT_FALSE(GameContext::In(*engine)->GetIsGemsRewardAvailable());

    // Leaving the app through the open advert (relayed as a failure) does not end the screen.
    ads->LeaveApplication(GEMS);
    Step();
    // The failure event does go out on the bus, and the screen has to ignore it once the advert is
    // open. The reward and close that follow must still count.
    EXPECT_THAT(Events(), Contains("RewardedAdCompleted false"));
    settle();
    EXPECT_TRUE(IsShown(SceneType::RewardedGems));
    ads->Reward(GEMS, 10);
    ads->Close(GEMS);
    Step();
    // The flight and the hold have to fit into these 1.1 s plus the settling frames for the shop
    // to be shown below.
    StepSeconds(1.1);
    settle();
    EXPECT_TRUE(IsShown(SceneType::Shop));
    EXPECT_EQ(Gems(), gems + GameContext::GEMS_PER_REWARDED_AD);
}

TEST_F(AdScenesTest, AGemsAdvertThatNeverAnswersIsGivenUpAtTheTimeOut) {
    const int gems = Gems();
    ShowScreen(SceneType::RewardedGems);
    // Stops 2 s before the time-out with the icon still turning; the next 2.5 s end 0.5 s after
    // it.
    StepSeconds(AdScene::AD_LOAD_TIMEOUT - 2, 0.5f);
    EXPECT_TRUE(IsShown(SceneType::RewardedGems));
    EXPECT_TRUE(loadingIcon()->ActiveSelf());
    StepSeconds(2.5, 0.5f);
    settle();
    EXPECT_THAT(Events(), Contains("AdError"));
    EXPECT_TRUE(IsShown(SceneType::Shop));
    EXPECT_EQ(Gems(), gems);
}

TEST_F(AdScenesTest, ScreensLeaveTheBusAsTheyFoundIt) {
    AdEvents& bus = AdEvents::Of(*engine);
    // The counts are taken before an advert screen is shown because the recorder and the
    // controllers may have subscribed already. The screens must return to these numbers, not to
    // zero.
    const size_t closed = bus.OnAdClosed.Count();
    const size_t completed = bus.OnRewardedAdCompleted.Count();
    const size_t loaded = bus.OnAdLoaded.Count();
    const size_t rewarded = bus.OnUserEarnedReward.Count();
    const size_t opened = bus.OnAdOpened.Count();
    ShowScreen(SceneType::Interstitial);
    EXPECT_EQ(bus.OnAdClosed.Count(), closed + 1);
    ShowScreen(SceneType::RewardedGems);
    // Going straight from one advert screen to the other must stay at one extra handler: the old
    // screen leaves as the new one joins. A screen that forgot to unsubscribe would make it two.
    EXPECT_EQ(bus.OnAdClosed.Count(), closed + 1);
    EXPECT_EQ(bus.OnUserEarnedReward.Count(), rewarded + 1);
    ShowScreen(SceneType::Title);
    EXPECT_EQ(bus.OnAdClosed.Count(), closed);
    EXPECT_EQ(bus.OnRewardedAdCompleted.Count(), completed);
    EXPECT_EQ(bus.OnAdLoaded.Count(), loaded);
    EXPECT_EQ(bus.OnUserEarnedReward.Count(), rewarded);
    EXPECT_EQ(bus.OnAdOpened.Count(), opened);
    // This one is compared with zero, as the recorder has no handler for it.
    EXPECT_EQ(bus.OnInterstitialCompleted.Count(), 0u);
}

} // namespace
