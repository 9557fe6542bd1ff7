/*
 * Plays advert lifecycles in simulated time and compares the order of a placement's events with
 * the expected one. `start` installs a provider with a chosen outcome, `createPlacement` makes a
 * placement whose events are written to `calls`, and the tests then step the clock and look into
 * the overlay by object path. The tests never ask for a load: creating the placement is enough,
 * and its loaded listener shows the advert. `startedAt` is the zero of the seconds written into
 * `calls`, so it is set before the placement exists. The last test needs no engine and checks the
 * outcome names alone.
 */
#include "engine/ads/TestAdsProvider.hpp"
#include "engine/ads/AdsSdk.hpp"
#include "engine/ads/InterstitialAdObject.hpp"
#include "engine/ads/RewardedAdObject.hpp"
#include "engine/ads/TestAdvertOverlay.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A placement that shows itself once loaded, as the game's ad controller does, over the test adverts.
class TestAdsProviderTest : public EngineFixture {
protected:
    // Also called repeatedly within one test: each call puts a new provider in place of the
    // previous one and initializes again. The extra 0.1 s takes the clock past the end of the
    // initialization delay, not just up to it.
    void start(TestAdsOutcome outcome) {
        Sdk().SetProvider(std::make_unique<TestAdsProvider>(outcome));
        Sdk().Initialize(nullptr);
        StepSeconds(TestAdsProvider::INITIALIZE_SECONDS + 0.1);
        ASSERT_TRUE(Sdk().IsInitialized());
    }
    // Before `calls`, which the placements' listeners write to.
    ~TestAdsProviderTest() override { engine.reset(); }
    AdsSdk& Sdk() const { return AdsSdk::Of(*engine); }

    template <class T>
    T& createPlacement(const std::string& placementName) {
        T& placement = CreateObject(placementName).AddComponent<T>();
        placement.PlacementName = placementName;
        // The entry is written before the advert is shown, because showing may report "opening" or
        // "failed to show" at once, and those must come after "loaded" in `calls`.
        placement.OnAdLoaded.AddListener([this, &placement] {
            calls.push_back("loaded@" + seconds());
            placement.ShowIfLoaded();
        });
        placement.OnAdFailedToLoad.AddListener([this] { calls.push_back("failed to load"); });
        placement.OnAdFailedToShow.AddListener([this] { calls.push_back("failed to show"); });
        placement.OnAdOpening.AddListener([this] { calls.push_back("opening"); });
        placement.OnAdClosed.AddListener([this] { calls.push_back("closed"); });
        placement.OnAdLeavingApplication.AddListener([this] { calls.push_back("leaving@" + seconds()); });
        // For other placement types this branch is discarded at compile time, so they need no
        // reward event of their own.
        if constexpr (std::is_same_v<T, RewardedAdObject>) {
            placement.OnUserEarnedReward.AddListener([this](const AdReward& reward) {
                calls.push_back("reward " + reward.Type + " " + std::to_string(static_cast<int>(reward.Amount)));
            });
        }
        return placement;
    }

    // Rounds to the nearest whole second by adding 0.5 and cutting off the fraction: 1.02 s after
    // `startedAt` becomes 1.52 and then "1". The few frames around a deadline therefore don't
    // change the text.
    std::string seconds() const { return std::to_string(static_cast<int>(Now() - startedAt + 0.5)); }

    // Null when the current provider is not the test one, and also when no advert is up; the
    // helpers below rely on that instead of checking the provider themselves.
    TestAdvertOverlay* overlay() const {
        auto* provider = Sdk().ProviderAs<TestAdsProvider>();
        return provider ? provider->ShownOverlay() : nullptr;
    }
    GameObject* overlayPart(const char* path) const { return overlay() ? overlay()->gameObject().Find(path) : nullptr; }
    std::string overlayText(const char* path) const {
        GameObject* part = overlayPart(path);
        Text* text = part ? part->GetComponent<Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    bool closeShown() const {
        GameObject* close = overlayPart("CloseAdButton");
        return close && close->ActiveInHierarchy();
    }
    // The assertion leaves just this helper when it fails; the calling test goes on with its next
    // line.
    void clickClose() {
        ASSERT_TRUE(closeShown());
        overlayPart("CloseAdButton")->GetComponent<Button>()->Click();
    }
    // Loads and opens one advert of that kind; the overlay is up afterwards.
    template <class T>
    void openAdvert(const std::string& placementName) {
        // Taken before the placement is created, so that "loaded@1" counts from the start of the
        // load.
        startedAt = Now();
        createPlacement<T>(placementName);
        StepSeconds(TestAdsProvider::LOAD_SECONDS + 0.1);
        ASSERT_NE(overlay(), nullptr);
    }

    std::vector<std::string> calls;
    double startedAt = 0;
};

TEST_F(TestAdsProviderTest, AnInterstitialLoadsAfterASecondAndShowsAFinishedOverlayOverEverything) {
    start(TestAdsOutcome::Fill);
    openAdvert<InterstitialAdObject>("vorlix-interstitial");
    EXPECT_THAT(calls, ElementsAre("loaded@1", "opening"));

    GameObject& root = overlay()->gameObject();
    EXPECT_EQ(root.Name(), "TestAdvert");
    ASSERT_NE(root.GetComponent<Canvas>(), nullptr);
    EXPECT_GE(root.GetComponent<Canvas>()->SortOrder, 1000) << "above every screen";
    Image* picture = overlayPart("Picture")->GetComponent<Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(overlayPart("Backdrop")->GetComponent<Image>()->RaycastTarget) << "takes the taps meant for the game";
    EXPECT_EQ(overlayText("Badge/TestAdvertLabel"), "Test advert");
    EXPECT_EQ(overlayText("Countdown/Label"), "3");
    EXPECT_FALSE(closeShown()) << "an interstitial is closed only after its countdown";

    // The advert has been up for about 0.1 s, so 2.0 s more leaves about 0.9 of the 3 seconds; the
    // label shows that rounded up, as "1".
    StepSeconds(2.0);
    EXPECT_EQ(overlayText("Countdown/Label"), "1");
    StepSeconds(1.0);
    EXPECT_TRUE(closeShown());
    EXPECT_FALSE(overlayPart("Countdown")->ActiveSelf()) << "the close control takes the countdown's place";
    clickClose();
    Step(2);
    EXPECT_THAT(calls, ElementsAre("loaded@1", "opening", "closed"));
    // Both views are checked: the provider no longer holds an overlay, and the scene no longer has
    // the object.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(engine->Find("TestAdvert"), nullptr);
}

TEST_F(TestAdsProviderTest, ARewardedAdvertGrantsItsRewardWhenClosedAfterItsCountdown) {
    start(TestAdsOutcome::Fill);
    openAdvert<RewardedAdObject>("vorlix-gems");
    EXPECT_EQ(overlayText("Countdown/Label"), "Reward in 5");
    EXPECT_TRUE(closeShown()) << "a rewarded advert may be left early";
    StepSeconds(TestAdvertOverlay::REWARDED_SECONDS);
    EXPECT_TRUE(overlay()->IsRewardEarned());
    EXPECT_EQ(overlayText("Countdown/Label"), "Reward earned");
    clickClose();
    Step(2);
    // The reward comes before "closed", so a listener on closing can already know whether it was
    // earned.
    EXPECT_THAT(calls, ElementsAre("loaded@1", "opening", "reward test-reward 10", "closed"));
}

TEST_F(TestAdsProviderTest, ARewardedAdvertClosedEarlyGrantsNothing) {
    start(TestAdsOutcome::Fill);
    openAdvert<RewardedAdObject>("vorlix-continue-level");
    // About 2.1 of the 5 seconds have passed here, so the close control works but nothing has been
    // earned.
    StepSeconds(2.0);
    clickClose();
    Step(2);
    EXPECT_THAT(calls, ElementsAre("loaded@1", "opening", "closed"));
}

TEST_F(TestAdsProviderTest, EachChosenOutcomeTakesItsPath) {
    struct Case {
        TestAdsOutcome outcome;
        bool rewarded;
        std::vector<std::string> calls;
    };
    // Both kinds of placement go through each outcome. "leaving@2" is about one second after the
    // advert opened at 1, and "closed" follows from the click in the loop, not from the outcome.
    const std::vector<Case> cases = {
        {TestAdsOutcome::NoFill, true, {"failed to load"}},
        {TestAdsOutcome::NoFill, false, {"failed to load"}},
        {TestAdsOutcome::FailShow, true, {"loaded@1", "failed to show"}},
        {TestAdsOutcome::FailShow, false, {"loaded@1", "failed to show"}},
        {TestAdsOutcome::Leave, true, {"loaded@1", "opening", "leaving@2", "closed"}},
        {TestAdsOutcome::Leave, false, {"loaded@1", "opening", "leaving@2", "closed"}},
        {TestAdsOutcome::NoReward, true, {"loaded@1", "opening", "closed"}},
        {TestAdsOutcome::NoReward, false, {"loaded@1", "opening", "closed"}},
        // No answer at all, long after an advert would have loaded.
        {TestAdsOutcome::Silent, true, {}},
        {TestAdsOutcome::Silent, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.outcome)) + (c.rewarded ? " rewarded" : " interstitial"));
        calls.clear();
        start(c.outcome);
        startedAt = Now();
        // The two arms are pointers to unrelated classes, so one is cast to the common base to
        // give the conditional a single type.
        AdPlacementObject* placement = c.rewarded ? static_cast<AdPlacementObject*>(
                                                        &createPlacement<RewardedAdObject>("vorlix-gems"))
                                                  : &createPlacement<InterstitialAdObject>("vorlix-interstitial");
        // Long enough for the slowest path: the load, then the longer rewarded countdown, then a
        // margin. An interstitial has its close control by then too.
        StepSeconds(TestAdsProvider::LOAD_SECONDS + TestAdvertOverlay::REWARDED_SECONDS + 0.5);
        // Outcomes that never open an advert have no overlay to close.
        if (overlay()) clickClose();
        Step(2);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(overlay(), nullptr);
        // The engine and `calls` are shared by the rows, so the placement is removed, with a frame
        // to carry that out, before the next provider is installed.
        engine->Destroy(&placement->gameObject());
        Step();
    }
}

TEST_F(TestAdsProviderTest, AnAdvertWhosePlacementWentStaysUntilClosedButReportsNothing) {
    start(TestAdsOutcome::Fill);
    openAdvert<RewardedAdObject>("vorlix-gems");
    // The overlay is an object of its own and outlives the placement. Its countdown still runs to
    // the end, but neither the reward nor the closing reaches `calls`.
    engine->Destroy(engine->Find("vorlix-gems"));
    StepSeconds(TestAdvertOverlay::REWARDED_SECONDS);
    ASSERT_NE(overlay(), nullptr);
    clickClose();
    Step(2);
    EXPECT_THAT(calls, ElementsAre("loaded@1", "opening"));
    EXPECT_EQ(overlay(), nullptr);
}

// Each outcome must survive the round trip through its name. Matching is case-sensitive, and an
// empty string is no outcome, not a default one.
TEST(TestAdsOutcome, ParsesExactlyTheOptionValues) {
    for (auto outcome : {TestAdsOutcome::Fill, TestAdsOutcome::NoFill, TestAdsOutcome::FailShow, TestAdsOutcome::Leave,
                         TestAdsOutcome::NoReward, TestAdsOutcome::Silent}) {
        EXPECT_EQ(ParseTestAdsOutcome(ToString(outcome)), outcome);
    }
    EXPECT_EQ(ParseTestAdsOutcome("Fill"), std::nullopt);
    EXPECT_EQ(ParseTestAdsOutcome(""), std::nullopt);
}

} // namespace
