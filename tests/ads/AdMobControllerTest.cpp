/*
 * Checks how advert callbacks travel from the scripted ads provider through the placement objects
 * and ad controllers to the event bus. A test makes a placement, drives the provider by hand
 * (load, open, reward, close or a failure), then calls Step so that the result is delivered, and
 * compares the recorded events with the exact list expected. Later tests cover how placements are
 * created from templates. The last fixture repeats the set-up as iOS, where the controllers must
 * stay silent.
 */
#include "AdsFixture.hpp"
#include "core/events/AdEvents.hpp"
#include "core/main/GameContext.hpp"

#include "ads/AdMobAdController.hpp"
#include "ads/AdMobController.hpp"
#include "content/AdsSetup.hpp"
#include "engine/ads/RewardedAdObject.hpp"
#include "engine/testing/LogCapture.hpp"

#include <gmock/gmock.h>

using namespace vorlix;
using namespace vorlix::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Placement objects built as the game builds them, beside the game and ad controllers.
class AdMobControllerTest : public AdsFixture {
protected:
    // A placement object of `type` as the templates make it; its advert has loaded when this returns.
    GameObject& loadedPlacement(AdType type, const std::string& placementName) {
        GameObject& object = engine->MainScene()->CreateObject("placement");
        content::BuildAdPlacement(object, type);
        // Lets the new placement start and ask for its load, which LoadNow then completes.
        Step();
        EXPECT_TRUE(ads->LoadNow(placementName));
        // Set before the Step that delivers the load, so the recorder knows which placement to
        // look at when AdLoaded arrives and can note that its show has not been requested yet.
        recorder->watchedPlacement = placementName;
        Step();
        return object;
    }
};

// The test makes no request of its own, so the single call counted here comes from the fixture's
// start-up.
TEST_F(AdMobControllerTest, TheSdkIsInitialisedOnceAtStartUp) {
    EXPECT_TRUE(ads->IsInitializeRequested());
    EXPECT_EQ(ads->InitializeCalls(), 1);
}

TEST_F(AdMobControllerTest, ARewardedAdvertsChainReachesTheBusInOrder) {
    InitializeAds();
    GameObject& placement = loadedPlacement(AdType::VORLIX_GEMS, "vorlix-gems");
    EXPECT_THAT(Events(), ElementsAre("AdLoaded VORLIX_GEMS (not shown yet)")) << "listeners hear it before the show";
    // The test never asks for a show: the request follows from the load alone, after the listeners
    // have heard AdLoaded.
    EXPECT_TRUE(ads->IsShowRequested("vorlix-gems"));

    // One Step after each provider call delivers the callbacks one at a time, so the list below
    // proves their order across frames.
    ads->Open("vorlix-gems");
    Step();
    ads->Reward("vorlix-gems", 10, "coins");
    Step();
    ads->Close("vorlix-gems");
    Step();
    EXPECT_THAT(Events(), ElementsAre("AdLoaded VORLIX_GEMS (not shown yet)", "AdOpening VORLIX_GEMS", "AdOpened",
                                      "UserEarnedReward coins 10", "AdClosed VORLIX_GEMS"));
    EXPECT_EQ(engine->Find("placement"), nullptr) << "the placement object goes when its advert closes";
    (void)placement;
}

// Each failure must give two events: the one naming its advert type, then "RewardedAdCompleted
// false", which tells a waiting listener that no reward will come. This holds for interstitials as
// well.
TEST_F(AdMobControllerTest, EveryFailureIsRelayedAsAnAdvertThatWillNotComplete) {
    InitializeAds();
    struct Case {
        AdType type;
        const char* placement;
        // A plain function pointer, so that a case can be called through the table and also
        // compared with a particular step below.
        bool (*step)(ScriptedAdsProvider&, std::string_view);
        bool opened;
        const char* tagged;
    };
    const std::vector<Case> cases = {
        {AdType::VORLIX_GEMS, "vorlix-gems", ScriptedStep<&ScriptedAdsProvider::FailToLoad>, false,
         "AdLoadFailed VORLIX_GEMS"},
        {AdType::CONTINUE_LEVEL, "vorlix-continue-level", ScriptedStep<&ScriptedAdsProvider::FailToShow>, false,
         "AdFailedToShow CONTINUE_LEVEL"},
        {AdType::INTERSTITIAL, "vorlix-interstitial", ScriptedStep<&ScriptedAdsProvider::LeaveApplication>, true,
         "AdLeavingApplication INTERSTITIAL"},
        {AdType::INTERSTITIAL, "vorlix-interstitial", ScriptedStep<&ScriptedAdsProvider::FailToShow>, false,
         "AdFailedToShow INTERSTITIAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tagged);
        GameObject& object = engine->MainScene()->CreateObject("placement");
        content::BuildAdPlacement(object, c.type);
        Step();
        // A failed load needs the load still pending, so this case skips LoadNow; the other cases
        // need an advert that has loaded.
        if (c.step != ScriptedStep<&ScriptedAdsProvider::FailToLoad>) {
            ads->LoadNow(c.placement);
            Step();
        }
        if (c.opened) {
            ads->Open(c.placement);
            Step();
        }
        // Drops the events of the set-up, such as AdLoaded and AdOpening, so that the exact match
        // below sees only what the failure raised.
        Events().clear();
        const bool reported = c.step(*ads, c.placement);
        ASSERT_TRUE(reported);
        Step();
        EXPECT_THAT(Events(), ElementsAre(c.tagged, "RewardedAdCompleted false"));
        // The last two cases use the same placement name, so the object must be gone, and a frame
        // passed, before the next one is built.
        engine->Destroy(&object);
        Step();
    }
}

// An amount of 0 must not be taken for a missing reward. Open and Reward share one Step here, and
// only the last event is compared, so the opening events do not matter.
TEST_F(AdMobControllerTest, ARewardOfZeroIsStillRelayed) {
    InitializeAds();
    loadedPlacement(AdType::CONTINUE_LEVEL, "vorlix-continue-level");
    ads->Open("vorlix-continue-level");
    ads->Reward("vorlix-continue-level", 0.0, "coins");
    Step();
    EXPECT_EQ(Events().back(), "UserEarnedReward coins 0");
}

TEST_F(AdMobControllerTest, APlacementNotFoundByItsTypesNameIsReportedAsFailedToLoadWhenItLoads) {
    InitializeAds();
    // A setup fault: a gems placement whose controller serves the continue advert.
    GameObject& object = engine->MainScene()->CreateObject("mismatched");
    // Put together by hand, because BuildAdPlacement would give the placement and its controller
    // matching names and types.
    auto& placement = object.AddComponent<RewardedAdObject>();
    placement.PlacementName = "vorlix-gems";
    auto& controller = object.AddComponent<AdMobAdController>();
    controller.Type = AdType::CONTINUE_LEVEL;
    // Joins the placement's load event to the controller, so loading the gems advert makes the
    // controller look for a placement under its own type. It finds none and reports the failure as
    // CONTINUE_LEVEL, the type it serves, not as the advert that loaded.
    placement.OnAdLoaded.AddListener([&controller] { controller.OnAdLoaded(); });
    Step();
    ads->LoadNow("vorlix-gems");
    Step();
    EXPECT_THAT(Events(), ElementsAre("AdLoadFailed CONTINUE_LEVEL", "RewardedAdCompleted false"));
    // The gems advert did load, but it must not be shown on behalf of a controller of another
    // type.
    EXPECT_FALSE(ads->IsShowRequested("vorlix-gems"));
}

TEST_F(AdMobControllerTest, LoadAdBuildsThePlacementFromItsTemplateBesideTheController) {
    InitializeAds();
    // A second controller, kept from starting so that only the game's one is subscribed.
    GameObject& holder = engine->MainScene()->CreateObject("Holder");
    GameObject& inner = holder.CreateChild("Inner");
    inner.transform().SetLocalPosition({5, 0, 0});
    auto& controller = inner.AddComponent<AdMobController>();
    controller.SetEnabled(false);
    holder.transform().SetLocalPosition({0, 10, 0});

    // Called directly, since the disabled controller does not hear OnLoadAd.
    controller.LoadAd(AdType::VORLIX_GEMS);
    GameObject* created = holder.Find("vorlix-gems");
    ASSERT_NE(created, nullptr) << "a child of the controller object's parent";
    EXPECT_EQ(created->Parent(), &holder);
    // The holder stands at (0, 10, 0), so a placement attached with its local position kept would
    // end up there too. Staying at the world origin means a local position of (0, -10, 0) under
    // the holder.
    EXPECT_EQ(created->transform().Position(), Vector3(0, 0, 0)) << "its world position kept";
    auto* adController = created->GetComponent<AdMobAdController>();
    ASSERT_NE(adController, nullptr);
    EXPECT_EQ(adController->Type, AdType::VORLIX_GEMS);
    ASSERT_NE(created->GetComponent<RewardedAdObject>(), nullptr);
    EXPECT_EQ(created->GetComponent<RewardedAdObject>()->PlacementName, "vorlix-gems");

    // The game's controller answers OnLoadAd; its object is a root, so the placement is one too.
    AdEvents::Of(*engine).TriggerLoadAd(AdType::INTERSTITIAL);
    GameObject* interstitial = engine->MainScene()->FindObject("vorlix-interstitial");
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(interstitial->Parent(), nullptr);
    // The load is requested only once the placement has had a frame to start.
    Step();
    EXPECT_TRUE(ads->IsLoadRequested("vorlix-interstitial")) << "a created placement loads by itself";
}

// The value 7 is cast to a type that has no template. The warning must name the number, and the
// unchanged root count shows that no empty object was left in the scene.
TEST_F(AdMobControllerTest, LoadAdOfAnUnknownTypeOnlyWarns) {
    LogCapture log;
    const size_t roots = engine->MainScene()->RootCount();
    AdEvents::Of(*engine).TriggerLoadAd(static_cast<AdType>(7));
    EXPECT_TRUE(log.Contains("no ad object template exists for the type 7"));
    EXPECT_EQ(engine->MainScene()->RootCount(), roots);
}

// Guards the agreement between template name, controller type and placement name that the lookup
// by type relies on. The kind is read through AdPlacementObject, which serves rewarded and
// interstitial placements alike.
TEST_F(AdMobControllerTest, TheTemplatesHoldAPlacementOfEachTypeUnderMonetization) {
    for (auto [type, name] :
         {std::pair{AdType::INTERSTITIAL, "vorlix-interstitial"}, std::pair{AdType::VORLIX_GEMS, "vorlix-gems"},
          std::pair{AdType::CONTINUE_LEVEL, "vorlix-continue-level"}}) {
        SCOPED_TRACE(name);
        GameObject* object = engine->Instantiate(std::string("monetization/") + name, *engine->MainScene());
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->GetComponent<AdMobAdController>(), nullptr);
        EXPECT_EQ(object->GetComponent<AdMobAdController>()->Type, type);
        ASSERT_NE(object->GetComponent<AdPlacementObject>(), nullptr);
        EXPECT_EQ(object->GetComponent<AdPlacementObject>()->PlacementName, name);
        EXPECT_EQ(object->GetComponent<AdPlacementObject>()->Kind(),
                  type == AdType::INTERSTITIAL ? AdPlacementKind::Interstitial : AdPlacementKind::Rewarded);
        // Removed before the next template is made; the single Step after the loop lets the
        // removals finish.
        engine->Destroy(object);
    }
    Step();
}

// ---------------------------------------------------------------- iOS

class AdMobControllerOnIOSTest : public AdsFixture {
protected:
    // The flag makes the fixture's game run as iOS, which the first assertion of the test
    // confirms.
    AdMobControllerOnIOSTest() : AdsFixture(true) {}
};

// Raises the events a controller would answer elsewhere. A working relay would add
// "RewardedAdCompleted false" after the failures, so the exact list of four shows that nothing was
// added. The load request is the fifth event raised and leaves neither an entry nor an object.
TEST_F(AdMobControllerOnIOSTest, NothingIsInitialisedOrRelayed) {
    ASSERT_TRUE(GameContext::In(*engine)->IsIOS());
    EXPECT_EQ(ads->InitializeCalls(), 0);
    AdEvents& bus = AdEvents::Of(*engine);
    bus.TriggerAdOpening(AdType::VORLIX_GEMS);
    bus.TriggerAdLoadFailed(AdType::VORLIX_GEMS);
    bus.TriggerAdFailedToShow(AdType::CONTINUE_LEVEL);
    bus.TriggerAdLeavingApplication(AdType::INTERSTITIAL);
    bus.TriggerLoadAd(AdType::VORLIX_GEMS);
    EXPECT_THAT(Events(), ElementsAre("AdOpening VORLIX_GEMS", "AdLoadFailed VORLIX_GEMS",
                                      "AdFailedToShow CONTINUE_LEVEL", "AdLeavingApplication INTERSTITIAL"))
        << "only the raised events themselves, no relay";
    EXPECT_EQ(engine->Find("vorlix-gems"), nullptr);

    // A rewarded placement's reward binding reaches the inert controller and stops there.
    Events().clear();
    GameObject& object = engine->MainScene()->CreateObject("placement");
    content::BuildAdPlacement(object, AdType::VORLIX_GEMS);
    // Several frames rather than one, so that a load requested a little late would still be
    // caught.
    Step(5);
    EXPECT_FALSE(ads->IsLoadRequested("vorlix-gems"));
    // Invoked by hand, because no advert loads here that could earn the reward.
    object.GetComponent<RewardedAdObject>()->OnUserEarnedReward.Invoke(AdReward{"coins", 10});
    EXPECT_THAT(Events(), IsEmpty());
}

} // namespace
