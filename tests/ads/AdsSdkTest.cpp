/*
 * Checks how placement objects, the ads SDK and an ad provider work together, and how the
 * placement settings are parsed. A placement object asks the SDK for a load once the SDK is
 * initialised, and the provider's answers come back under the load's handle. The SDK holds these
 * answers until the start of the next frame and then calls the placement's listeners, which here
 * append to one shared list. The engine tests therefore report, Step, and compare that list, whose
 * order and length show both sequence and duplicates. The settings tests need no engine: they
 * parse JSON text or the packaged file and look at the kept entries and the reported problems.
 */
#include "engine/ads/AdsSdk.hpp"
#include "engine/ads/InterstitialAdObject.hpp"
#include "engine/ads/RewardedAdObject.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/ScriptedAdsProvider.hpp"
#include "platform/system/Debug.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>

#include <thread>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The SDK over the scripted provider and the packaged placement settings.
class AdsSdkTest : public EngineFixture {
protected:
    AdsSdkTest() {
        auto provider = std::make_unique<ScriptedAdsProvider>();
        // The raw pointer is taken before the move, which leaves `provider` empty. The SDK owns
        // the provider from then on, so `ads` is valid only while the SDK keeps it.
        ads = provider.get();
        Sdk().SetProvider(std::move(provider));
    }
    // Before `calls`, which the placements' listeners write to.
    ~AdsSdkTest() override { engine.reset(); }
    AdsSdk& Sdk() const { return AdsSdk::Of(*engine); }

    // A placement object whose callbacks write into `calls`.
    template <class T>
    T& createPlacement(const std::string& name, const std::string& placementName) {
        T& placement = CreateObject(name).AddComponent<T>();
        // The name is set after the component is added but before the first Step, on which the
        // object starts and asks for its load by that name.
        placement.PlacementName = placementName;
        placement.OnAdLoaded.AddListener([this] { calls.push_back("loaded"); });
        placement.OnAdFailedToLoad.AddListener([this] { calls.push_back("failed to load"); });
        placement.OnAdFailedToShow.AddListener([this] { calls.push_back("failed to show"); });
        placement.OnAdOpening.AddListener([this] { calls.push_back("opening"); });
        placement.OnAdClosed.AddListener([this] { calls.push_back("closed"); });
        placement.OnAdLeavingApplication.AddListener([this] { calls.push_back("leaving"); });
        // The branch is compiled only for rewarded placements, so an interstitial needs no reward
        // event. The cast to int drops the decimals std::to_string would print: an amount of 10.0
        // becomes "reward coins 10".
        if constexpr (std::is_same_v<T, RewardedAdObject>) {
            placement.OnUserEarnedReward.AddListener([this](const AdReward& reward) {
                calls.push_back("reward " + reward.Type + " " + std::to_string(static_cast<int>(reward.Amount)));
            });
        }
        return placement;
    }

    void initialize() {
        // This adds "initialized" to `calls`, so a test that compares only the placement's own
        // callbacks clears the list afterwards.
        Sdk().Initialize([this](bool ready) { calls.push_back(ready ? "initialized" : "not ready"); });
        ASSERT_TRUE(ads->CompleteInitialization());
        Step();
    }

    ScriptedAdsProvider* ads = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AdsSdkTest, PlacementsLoadByThemselvesOnlyOnceTheSdkIsInitialised) {
    createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    // Three frames are enough for the object to have started, so the missing load is due to the
    // SDK and not to a late start.
    Step(3);
    EXPECT_FALSE(ads->IsLoadRequested("vorlix-gems"));

    initialize();
    EXPECT_THAT(calls, ElementsAre("initialized"));
    const auto* request = ads->Find("vorlix-gems");
    // The pointer is null when the placement has no request, so this has to stop the test before
    // the fields below are read.
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->load.Kind, AdPlacementKind::Rewarded);
    EXPECT_EQ(request->load.AdUnitId, "vorlix-test/android/rewarded-gems");
    EXPECT_EQ(ads->Requests().size(), 1u) << "one load per placement object";

    // A placement made after initialisation loads as soon as it starts.
    createPlacement<InterstitialAdObject>("interstitial", "vorlix-interstitial");
    // Being initialised is not enough; the new object must first get a frame in which it starts.
    EXPECT_FALSE(ads->IsLoadRequested("vorlix-interstitial"));
    Step();
    EXPECT_TRUE(ads->IsLoadRequested("vorlix-interstitial"));
}

TEST_F(AdsSdkTest, CallbacksArriveAtTheNextFrameStartNeverInsideTheReport) {
    initialize();
    calls.clear();
    auto& gems = createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    Step();
    ASSERT_TRUE(ads->LoadNow("vorlix-gems"));
    // The provider has reported, yet neither the callbacks nor IsLoaded() have changed. Both
    // change together in the next Step, so game code does not see a placement switch state halfway
    // through a frame.
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(gems.IsLoaded());
    Step();
    EXPECT_THAT(calls, ElementsAre("loaded"));
    EXPECT_TRUE(gems.IsLoaded());
}

TEST_F(AdsSdkTest, CallbacksReportedFromAnotherThreadRunOnTheMainThread) {
    initialize();
    calls.clear();
    auto& gems = createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    Step();
    // A default id stands for no thread, so the comparison at the end also fails if the callback
    // never ran.
    std::thread::id calledOn;
    gems.OnAdLoaded.AddListener([&calledOn] { calledOn = std::this_thread::get_id(); });
    // The handle is copied on the main thread first, so that the other thread touches only the SDK
    // and not the provider's list of requests.
    const AdHandle handle = ads->Find("vorlix-gems")->load.Handle;
    std::thread service([&sdk = Sdk(), handle] { sdk.ReportLoaded(handle); });
    // Joining before the Step makes sure the report is already waiting when the frame starts, and
    // that the other thread has finished by the time the callback writes `calledOn`.
    service.join();
    Step();
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(AdsSdkTest, ShowIfLoadedAsksTheServiceOnlyOnceTheAdvertHasLoaded) {
    initialize();
    auto& interstitial = createPlacement<InterstitialAdObject>("interstitial", "vorlix-interstitial");
    Step();
    interstitial.ShowIfLoaded();
    EXPECT_FALSE(ads->IsShowRequested("vorlix-interstitial"));
    ads->LoadNow("vorlix-interstitial");
    // Without this Step the second call would do nothing either, since the placement counts as
    // loaded only once the report has been delivered.
    Step();
    interstitial.ShowIfLoaded();
    EXPECT_TRUE(ads->IsShowRequested("vorlix-interstitial"));
}

TEST_F(AdsSdkTest, AWholeRewardedAdvertCallsItsCallbacksInOrder) {
    initialize();
    calls.clear();
    auto& gems = createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    Step();
    ads->LoadNow("vorlix-gems");
    Step();
    gems.ShowIfLoaded();
    // Open, reward and close are all reported before a single Step, so this also shows that
    // several reports in one frame keep their order.
    ads->Open("vorlix-gems");
    ads->Reward("vorlix-gems", 10, "coins");
    ads->Close("vorlix-gems");
    Step();
    EXPECT_THAT(calls, ElementsAre("loaded", "opening", "reward coins 10", "closed"));
    EXPECT_EQ(gems.GetState(), AdPlacementObject::State::Closed);
}

TEST_F(AdsSdkTest, LookupFindsTheLivePlacementOfThatNameAndKind) {
    auto& gems = createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    EXPECT_EQ(Sdk().GetAd<RewardedAdObject>("vorlix-gems"), &gems);
    // Asking for the base type matches either kind, while asking for a concrete type also checks
    // the kind, which is why the next line gets null for a rewarded placement.
    EXPECT_EQ(Sdk().GetAd<AdPlacementObject>("vorlix-gems"), &gems);
    EXPECT_EQ(Sdk().GetAd<InterstitialAdObject>("vorlix-gems"), nullptr);
    // The settings do hold this name, but no object was made for it: the lookup goes by living
    // objects, not by settings.
    EXPECT_EQ(Sdk().GetAd<AdPlacementObject>("vorlix-continue-level"), nullptr);
    engine->Destroy(&gems.gameObject());
    Step();
    EXPECT_EQ(Sdk().GetAd<AdPlacementObject>("vorlix-gems"), nullptr);
}

TEST_F(AdsSdkTest, ADestroyedPlacementHearsNothingMoreAndItsAdvertIsDropped) {
    initialize();
    calls.clear();
    auto& gems = createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    Step();
    // The handle is kept because the service may still answer a load whose object has gone. The
    // SDK has to drop such a report without reaching the old listeners.
    const AdHandle handle = ads->Find("vorlix-gems")->load.Handle;
    engine->Destroy(&gems.gameObject());
    Step();
    Sdk().ReportLoaded(handle);
    Step();
    EXPECT_THAT(calls, IsEmpty());
    // The request stays in the provider's list and is only marked as discarded, so the size is
    // still 1.
    ASSERT_EQ(ads->Requests().size(), 1u);
    EXPECT_TRUE(ads->Requests()[0].discarded);
}

// Here the object goes after its advert was shown and closed, so a reward is still owed, unlike
// for one destroyed while loading. The listeners must outlive the object for that; they capture
// the fixture and not the placement, so running them late is fine.
TEST_F(AdsSdkTest, ARewardAfterTheShownAdvertsObjectWentStillReachesItsListeners) {
    initialize();
    calls.clear();
    auto& gems = createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    Step();
    ads->LoadNow("vorlix-gems");
    Step();
    gems.ShowIfLoaded();
    ads->Open("vorlix-gems");
    ads->Close("vorlix-gems");
    Step();
    engine->Destroy(&gems.gameObject());
    Step();
    ASSERT_TRUE(ads->Reward("vorlix-gems", 5, "coins"));
    // The provider accepts both rewards, yet the list ends with a single "reward coins 5": the
    // second is dropped on the way to the listeners.
    ASSERT_TRUE(ads->Reward("vorlix-gems", 5, "coins"));
    Step();
    EXPECT_THAT(calls, ElementsAre("loaded", "opening", "closed", "reward coins 5")) << "one late reward per advert";
}

TEST_F(AdsSdkTest, APlacementTheSettingsDoNotKnowIsLoggedAndNeverLoads) {
    initialize();
    struct Case {
        const char* placementName;
        bool rewarded;
        const char* logged;
    };
    // One unknown name and a wrong kind in each direction. For "vorlix-gems" with `rewarded`
    // false, an InterstitialAdObject is made for a name the settings hold as rewarded, so it is
    // refused with a message naming both kinds.
    for (const Case& c :
         {Case{"vorlix-unknown", true, "is not in ads/placements.json"},
          Case{"vorlix-gems", false, "is rewarded in ads/placements.json but its object is interstitial"},
          Case{"vorlix-interstitial", true, "is interstitial in ads/placements.json"}}) {
        SCOPED_TRACE(c.placementName);
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        AdPlacementObject* placement = nullptr;
        if (c.rewarded) {
            placement = &createPlacement<RewardedAdObject>("p", c.placementName);
        } else {
            placement = &createPlacement<InterstitialAdObject>("p", c.placementName);
        }
        Step();
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().front());
        EXPECT_FALSE(placement->IsRegistered());
        EXPECT_EQ(Sdk().GetAd<AdPlacementObject>(c.placementName), nullptr);
        EXPECT_FALSE(ads->IsLoadRequested(c.placementName));
        // The object goes before the next pass, which makes another one called "p"; `placement`
        // must not be used after this.
        engine->Destroy(&placement->gameObject());
        Step();
    }
}

TEST_F(AdsSdkTest, WithoutAProviderInitialisationIsLoggedAndNothingLoads) {
    // The fixture's provider is taken out again, so this test leaves `ads` alone from here on.
    Sdk().SetProvider(nullptr);
    LogCapture log;
    createPlacement<RewardedAdObject>("gems", "vorlix-gems");
    Sdk().Initialize([this](bool) { calls.push_back("initialized"); });
    Step(3);
    EXPECT_TRUE(log.Contains("no ad provider is installed"));
    EXPECT_FALSE(Sdk().IsInitialized());
    // The callback is not even called with false: without a provider the caller gets no answer,
    // only the log line.
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(AdsSdkTest, InitialisingTwiceStartsTheServiceOnceAndAnswersBothCallers) {
    Sdk().Initialize([this](bool) { calls.push_back("first"); });
    Sdk().Initialize([this](bool) { calls.push_back("second"); });
    ads->CompleteInitialization();
    Step();
    // The service is ready by now, yet the answer still waits for the next frame. A caller can
    // therefore rely on its callback not running before Initialize returns.
    Sdk().Initialize([this](bool) { calls.push_back("third"); });
    EXPECT_THAT(calls, ElementsAre("first", "second")) << "the answer comes on a frame, not inside the call";
    Step();
    EXPECT_THAT(calls, ElementsAre("first", "second", "third"));
    EXPECT_EQ(ads->InitializeCalls(), 1);
}

// ---------------------------------------------------------------- placement settings

TEST(AdPlacementSettings, ThePackagedFileHoldsTheThreePlacementsWithAutomaticLoading) {
    // Capturing starts before the load, so that a problem logged while reading the file is caught.
    LogCapture log;
    const AdPlacementSettings settings = AdPlacementSettings::Load();
    EXPECT_THAT(log.Lines(), IsEmpty());
    struct Expected {
        const char* name;
        AdPlacementKind kind;
    };
    for (const Expected& e : {Expected{"vorlix-interstitial", AdPlacementKind::Interstitial},
                              Expected{"vorlix-gems", AdPlacementKind::Rewarded},
                              Expected{"vorlix-continue-level", AdPlacementKind::Rewarded}}) {
        const AdPlacementConfig* config = settings.Find(e.name);
        ASSERT_NE(config, nullptr) << e.name;
        EXPECT_EQ(config->Kind, e.kind) << e.name;
        EXPECT_TRUE(config->AutoLoad) << e.name;
        // The argument picks the platform: false gives the Android unit and true the iOS one.
        EXPECT_FALSE(config->AdUnitId(false).empty()) << e.name;
        EXPECT_FALSE(config->AdUnitId(true).empty()) << e.name;
        EXPECT_NE(config->AdUnitId(false), config->AdUnitId(true)) << e.name;
    }
    // With the three names found above, a size of 3 rules out further entries.
    EXPECT_EQ(settings.Placements().size(), 3u);
}

TEST(AdPlacementSettings, EachFaultNamesTheFileAndLeavesOutOnlyTheFaultyEntry) {
    struct Case {
        const char* json;
        const char* problem;
        std::vector<std::string> kept;
    };
    // This entry has neither "autoLoad" nor "adUnitIds" and still causes no problem of its own, so
    // both are optional.
    const std::string good = R"({"name": "good", "kind": "rewarded"})";
    // The first three texts are unusable as a whole and keep nothing. In the others only the
    // faulty entry goes: `[3, GOOD]` reports placement 0, counted from zero, and keeps "good" from
    // position 1. When a name appears twice the first entry stays and the second is reported.
    const std::vector<Case> cases = {
        {"{not json", "p.json: not valid JSON", {}},
        {"[]", "p.json: expected an object with a \"placements\" list", {}},
        {R"({"placements": {}})", "expected an object with a \"placements\" list", {}},
        {R"({"placements": [3, GOOD]})", "p.json, placement 0: expected an object; left out", {"good"}},
        {R"({"placements": [{"kind": "rewarded"}, GOOD]})", "placement 0: needs a \"name\"", {"good"}},
        {R"({"placements": [{"name": "x", "kind": "banner"}, GOOD]})",
         "placement 0 (\"x\"): \"kind\" must be \"interstitial\" or \"rewarded\"",
         {"good"}},
        {R"({"placements": [{"name": "x", "kind": "rewarded", "autoLoad": "yes"}, GOOD]})",
         "\"autoLoad\" must be true or false",
         {"good"}},
        {R"({"placements": [{"name": "x", "kind": "rewarded", "adUnitIds": {"android": 7}}, GOOD]})",
         "\"android\" must be a text",
         {"good"}},
        {R"({"placements": [GOOD, GOOD]})", "placement 1 (\"good\"): the name is already used", {"good"}},
    };
    for (const Case& c : cases) {
        std::string json = c.json;
        // The search starts from the beginning after each replacement, and ends because the
        // inserted text holds only the lower-case "good". `[GOOD, GOOD]` takes two rounds.
        for (auto at = json.find("GOOD"); at != std::string::npos; at = json.find("GOOD")) json.replace(at, 4, good);
        SCOPED_TRACE(json);
        std::vector<std::string> problems;
        const AdPlacementSettings settings = AdPlacementSettings::Parse(json, "p.json", problems);
        // Exactly one problem per text; stopping here also protects the access to problems[0]
        // below.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_THAT(problems[0], HasSubstr(c.problem));
        std::vector<std::string> kept;
        for (const auto& config : settings.Placements()) kept.push_back(config.Name);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(AdPlacementSettings, AutomaticLoadingIsOnUnlessTheEntrySaysOtherwise) {
    std::vector<std::string> problems;
    // Entry "a" leaves "autoLoad" out and gets true, while "b" turns it off and gives one unit per
    // platform.
    const auto settings = AdPlacementSettings::Parse(
        R"({"placements": [{"name": "a", "kind": "interstitial"},
                           {"name": "b", "kind": "rewarded", "autoLoad": false,
                            "adUnitIds": {"android": "unit-a", "ios": "unit-i"}}]})",
        "p.json", problems);
    EXPECT_THAT(problems, IsEmpty());
    ASSERT_NE(settings.Find("a"), nullptr);
    EXPECT_TRUE(settings.Find("a")->AutoLoad);
    ASSERT_NE(settings.Find("b"), nullptr);
    EXPECT_FALSE(settings.Find("b")->AutoLoad);
    EXPECT_EQ(settings.Find("b")->AdUnitId(false), "unit-a");
    EXPECT_EQ(settings.Find("b")->AdUnitId(true), "unit-i");
}

} // namespace
