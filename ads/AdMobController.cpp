/*
 * Creates placement objects on request and condenses their tagged events into the few that screens
 * listen to. A load request arrives over the event bus, is mapped to a template path and becomes a
 * scene object; what happens to that advert then comes back over the same bus. Failing to load,
 * failing to show and leaving the application all end as one "completed without reward" event.
 * Everything depends on Start having found adverts available, and a null eventCenter marks the
 * case where it did not.
 */
#include "ads/AdMobController.hpp"

#include "ads/AdMobAdController.hpp"
#include "core/events/AdEvents.hpp"
#include "engine/ads/AdReward.hpp"
#include "engine/ads/AdsSdk.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"

namespace vorlix {

void AdMobController::Start() {
    // Inert for its whole life on a build without adverts.
    if (!AppEnvironment::Of(GetEngine()).GetCapabilities().AdvertsAvailable) return;
    // Must come before addListeners, which dereferences the bus.
    eventCenter = &AdEvents::Of(GetEngine());
    addListeners();
    // Comes after the subscriptions, so an event raised while the SDK starts up already finds its
    // listeners.
    initAds();
}

// If Start returned early nothing was subscribed, and there is nothing to clear.
void AdMobController::OnDestroy() { removeListeners(); }

void AdMobController::addListeners() {
    listeners.Add(eventCenter->OnLoadAd, this, &AdMobController::OnLoadAd);
    listeners.Add(eventCenter->OnAdLoaded, this, &AdMobController::OnAdLoaded);
    listeners.Add(eventCenter->OnAdLoadFailed, this, &AdMobController::OnAdLoadFailed);
    listeners.Add(eventCenter->OnAdFailedToShow, this, &AdMobController::OnAdFailedToShow);
    listeners.Add(eventCenter->OnAdOpening, this, &AdMobController::OnAdOpening);
    listeners.Add(eventCenter->OnAdClosed, this, &AdMobController::OnAdClosed);
    listeners.Add(eventCenter->OnAdLeavingApplication, this, &AdMobController::OnAdLeavingApplication);
}

void AdMobController::removeListeners() { listeners.Clear(); }

void AdMobController::initAds() {
    // One callback for the whole program; the game never waits for it.
    static const AdsSdk::InitializationCallback onInitialized = [](bool) {};
    AdsSdk::Of(GetEngine()).Initialize(onInitialized);
}

void AdMobController::OnLoadAd(AdType type) { LoadAd(type); }

void AdMobController::OnAdLoaded(AdType) {}

void AdMobController::OnAdLoadFailed(AdType) { dispatchCompleted(false); }

void AdMobController::OnAdFailedToShow(AdType) { dispatchCompleted(false); }

// The type is dropped here: listeners of OnAdOpened learn that an advert covers the screen, not
// which one.
void AdMobController::OnAdOpening(AdType) { eventCenter->TriggerAdOpened(); }

void AdMobController::OnAdClosed(AdType) {}

void AdMobController::OnAdLeavingApplication(AdType) { dispatchCompleted(false); }

// Reached through the placement's callback rather than through the listeners, so skipping
// addListeners does not keep it from running; hence its own check.
void AdMobController::OnUserEarnedReward(const AdReward& reward) {
    // Inert on iOS like everything else here.
    if (!eventCenter) return;
    eventCenter->TriggerUserEarnedReward(reward.Type, reward.Amount);
}

// Each caller here passes false. An earned reward travels separately, through OnUserEarnedReward.
void AdMobController::dispatchCompleted(bool isRewarded) { eventCenter->TriggerRewardedAdCompleted(isRewarded); }

// CONTINUE_LEVEL gives "monetization/vorlix-continue-level", for example. An empty result means
// that the type has no template, and LoadAd tests for exactly that.
std::string AdMobController::getPathByType(AdType type) const {
    switch (type) {
    case AdType::INTERSTITIAL:
        return std::string(TEMPLATE_PATH) + std::string(AdMobAdController::INTERSTITIAL_AD_TEMPLATE);
    case AdType::VORLIX_GEMS:
        return std::string(TEMPLATE_PATH) + std::string(AdMobAdController::VORLIX_GEMS_AD_TEMPLATE);
    case AdType::CONTINUE_LEVEL:
        return std::string(TEMPLATE_PATH) + std::string(AdMobAdController::VORLIX_CONTINUE_AD_TEMPLATE);
    }
    return {};
}

void AdMobController::LoadAd(AdType type) {
    const std::string path = getPathByType(type);
    if (path.empty()) {
        std::string name(ToString(type));
        // A type without a name is logged by its number, so that the warning still identifies it.
        if (name.empty()) name = std::to_string(static_cast<int>(type));
        Debug::LogWarning("AdMobController: no ad object template exists for the type " + name);
        return;
    }
    // Built where the template puts it, then moved under this object's parent keeping its world position.
    GameObject* created = GetEngine().Instantiate(path, gameObject().GetScene());
    if (created && gameObject().Parent()) created->SetParent(gameObject().Parent(), true);
}

} // namespace vorlix
