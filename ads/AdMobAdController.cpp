/*
 * Ties one advert placement to the game's ad events. Start looks up the SDK placement that belongs
 * to Type, and the handlers pass each callback on to the event bus with that Type as its tag. A
 * loaded advert is shown straight away, inside the same handler that announces it, so no separate
 * show request exists. Once the advert closes, the placement's object is given up as well.
 */
#include "ads/AdMobAdController.hpp"

#include "core/events/AdEvents.hpp"
#include "engine/ads/AdsSdk.hpp"
#include "engine/ads/InterstitialAdObject.hpp"
#include "engine/ads/RewardedAdObject.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/Debug.hpp"

#include <vector>

namespace vorlix {

void AdMobAdController::Start() {
    eventCenter = &AdEvents::Of(GetEngine());
    initAds();
}

void AdMobAdController::initAds() {
    sdkInstance = &AdsSdk::Of(GetEngine());
    std::string_view name;
    switch (Type) {
    case AdType::INTERSTITIAL: name = INTERSTITIAL_AD_TEMPLATE; break;
    case AdType::VORLIX_GEMS: name = VORLIX_GEMS_AD_TEMPLATE; break;
    case AdType::CONTINUE_LEVEL: name = VORLIX_CONTINUE_AD_TEMPLATE; break;
    // A type without a template leaves the placement null, which OnAdLoaded later reports as a
    // failed load.
    default: adPlacementObject = nullptr; return;
    }
    adPlacementObject = getAdObject<AdPlacementObject>(std::string(name));
}

template <class T>
T* AdMobAdController::getAdObject(const std::string& id) {
    return sdkInstance->GetAd<T>(id);
}

AdEvents& AdMobAdController::bus() {
    // The SDK answers only after Start, which sets it; this keeps a stray early answer harmless.
    if (!eventCenter) eventCenter = &AdEvents::Of(GetEngine());
    return *eventCenter;
}

void AdMobAdController::OnAdLoaded() {
    AdPlacementObject* placement = adPlacementObject.Get();
    if (!placement) {
        bus().TriggerAdLoadFailed(Type);
        return;
    }
    // Listeners hear of it before the advert covers the screen.
    bus().TriggerAdLoaded(Type);
    if (Type == AdType::INTERSTITIAL) {
        // A placement of the wrong kind falls through to the warning below; by then listeners have
        // already been told that it loaded.
        if (auto* interstitial = dynamic_cast<InterstitialAdObject*>(placement)) {
            interstitial->ShowIfLoaded();
            return;
        }
    } else if (auto* rewarded = dynamic_cast<RewardedAdObject*>(placement)) {
        rewarded->ShowIfLoaded();
        return;
    }
    Debug::LogWarning("AdMobAdController: placement \"" + placement->PlacementName + "\" is not of the kind its type " +
                      std::string(ToString(Type)) + " needs");
}

void AdMobAdController::OnAdFailedToLoad() { bus().TriggerAdLoadFailed(Type); }

void AdMobAdController::OnAdFailedToShow() { bus().TriggerAdFailedToShow(Type); }

void AdMobAdController::OnAdOpening() { bus().TriggerAdOpening(Type); }

void AdMobAdController::OnAdClosed() {
    // Each placement object serves one showing: it is given up here, and the next advert needs a
    // new one.
    if (AdPlacementObject* placement = adPlacementObject.Get()) GetEngine().Destroy(&placement->gameObject());
    bus().TriggerAdClosed(Type);
}

void AdMobAdController::OnAdLeavingApplication() { bus().TriggerAdLeavingApplication(Type); }

void AdMobAdController::DiscardPlacements(GameObject& root) {
    // The list is complete before the first Destroy, so the tree is not changed while it is being
    // searched.
    std::vector<AdMobAdController*> placements;
    root.GetComponentsInChildren(placements, true);
    for (AdMobAdController* placement : placements) root.GetEngine().Destroy(&placement->gameObject());
}

} // namespace vorlix
