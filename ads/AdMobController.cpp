#include "ads/AdMobController.hpp"

#include "ads/AdMobAdController.hpp"
#include "core/events/EventCenter.hpp"
#include "core/main/Main.hpp"
#include "platform/ads/AdReward.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"

namespace vorlix {

void AdMobController::Start() {
    const Main* main = Main::Instance();
    const bool isIOS = main ? main->IsIOS() : AppEnvironment::Of(GetEngine()).IsIOS();
    if (isIOS) return;
    eventCenter = &EventCenter::Instance();
    addListeners();
    initAds();
}

void AdMobController::OnDestroy() { removeListeners(); }

void AdMobController::addListeners() {
    eventCenter->OnLoadAd.Subscribe(this, &AdMobController::OnLoadAd);
    eventCenter->OnAdLoaded.Subscribe(this, &AdMobController::OnAdLoaded);
    eventCenter->OnAdLoadFailed.Subscribe(this, &AdMobController::OnAdLoadFailed);
    eventCenter->OnAdFailedToShow.Subscribe(this, &AdMobController::OnAdFailedToShow);
    eventCenter->OnAdOpening.Subscribe(this, &AdMobController::OnAdOpening);
    eventCenter->OnAdClosed.Subscribe(this, &AdMobController::OnAdClosed);
    eventCenter->OnAdLeavingApplication.Subscribe(this, &AdMobController::OnAdLeavingApplication);
}

void AdMobController::removeListeners() {
    if (!eventCenter) return;
    eventCenter->OnLoadAd.Unsubscribe(this, &AdMobController::OnLoadAd);
    eventCenter->OnAdLoaded.Unsubscribe(this, &AdMobController::OnAdLoaded);
    eventCenter->OnAdLoadFailed.Unsubscribe(this, &AdMobController::OnAdLoadFailed);
    eventCenter->OnAdFailedToShow.Unsubscribe(this, &AdMobController::OnAdFailedToShow);
    eventCenter->OnAdOpening.Unsubscribe(this, &AdMobController::OnAdOpening);
    eventCenter->OnAdClosed.Unsubscribe(this, &AdMobController::OnAdClosed);
    eventCenter->OnAdLeavingApplication.Unsubscribe(this, &AdMobController::OnAdLeavingApplication);
}

void AdMobController::initAds() {
    // One callback for the whole program; the game never waits for it.
    static const AdsSdk::InitializationCallback onInitialized = [](bool) {};
    AdsSdk::Of(GetEngine()).Initialize(onInitialized);
}

void AdMobController::OnLoadAd(AdType type) { LoadAd(type); }

void AdMobController::OnAdLoaded(AdType) {}

void AdMobController::OnAdLoadFailed(AdType) { dispatchCompleted(false); }

void AdMobController::OnAdFailedToShow(AdType) { dispatchCompleted(false); }

void AdMobController::OnAdOpening(AdType) { eventCenter->TriggerAdOpened(); }

void AdMobController::OnAdClosed(AdType) {}

void AdMobController::OnAdLeavingApplication(AdType) { dispatchCompleted(false); }

void AdMobController::OnUserEarnedReward(const AdReward& reward) {
    // Inert on iOS like everything else here.
    if (!eventCenter) return;
    eventCenter->TriggerUserEarnedReward(reward.Type, reward.Amount);
}

void AdMobController::dispatchCompleted(bool isRewarded) { eventCenter->TriggerRewardedAdCompleted(isRewarded); }

std::string AdMobController::getPathByType(AdType type) const {
    switch (type) {
    case AdType::INTERSTITIAL: return std::string(TEMPLATE_PATH) + std::string(AdMobAdController::INTERSTITIAL_AD_TEMPLATE);
    case AdType::VORLIX_GEMS: return std::string(TEMPLATE_PATH) + std::string(AdMobAdController::VORLIX_GEMS_AD_TEMPLATE);
    case AdType::CONTINUE_LEVEL:
        return std::string(TEMPLATE_PATH) + std::string(AdMobAdController::VORLIX_CONTINUE_AD_TEMPLATE);
    }
    return {};
}

void AdMobController::LoadAd(AdType type) {
    const std::string path = getPathByType(type);
    if (path.empty()) {
        std::string name(ToString(type));
        if (name.empty()) name = std::to_string(static_cast<int>(type));
        Debug::LogWarning("AdMobController: no ad object template exists for the type " + name);
        return;
    }
    // Built where the template puts it, then moved under this object's parent keeping its world position.
    GameObject* created = GetEngine().Instantiate(path, gameObject().GetScene());
    if (created && gameObject().Parent()) created->SetParent(gameObject().Parent(), true);
}

} // namespace vorlix
