#include "engine/ads/AdPlacementObject.hpp"

#include "engine/ads/AdsSdk.hpp"

namespace vorlix {

void AdPlacementObject::Awake() {
    // Known from creation on, so that components looking it up when they start find it.
    handle = AdsSdk::Of(GetEngine()).registerPlacement(*this);
}

bool AdPlacementObject::IsRegistered() const {
    return handle != 0 && AdsSdk::Of(GetEngine()).configFor(*this) != nullptr;
}

void AdPlacementObject::Start() {
    started = true;
    const AdPlacementConfig* config = AdsSdk::Of(GetEngine()).checkPlacement(*this);
    // Loading begins no earlier than the first frame start, after every component created with
    // this object has started and can hear the answer.
    if (config && config->AutoLoad) loadWanted = true;
    if (loadWanted && AdsSdk::Of(GetEngine()).IsInitialized()) LoadAd();
}

void AdPlacementObject::OnDestroy() {
    // An advert that was on screen may still grant its reward after its object is gone.
    const bool mayStillReward = state == State::Showing || state == State::Closed;
    if (handle != 0) AdsSdk::Of(GetEngine()).unregisterPlacement(handle, mayStillReward ? rewardCallback() : nullptr);
    handle = 0;
}

void AdPlacementObject::LoadAd() {
    if (!IsRegistered() || state != State::Idle) return;
    loadWanted = true;
    if (!started || !AdsSdk::Of(GetEngine()).IsInitialized()) return;
    AdsSdk::Of(GetEngine()).requestLoad(*this);
}

void AdPlacementObject::onSdkInitialized() {
    if (loadWanted) LoadAd();
}

void AdPlacementObject::showIfLoaded() {
    if (state != State::Loaded) return;
    AdsSdk::Of(GetEngine()).requestShow(*this);
}

void AdPlacementObject::deliver(Report report, const AdReward& reward) {
    switch (report) {
    case Report::Loaded:
        state = State::Loaded;
        OnAdLoaded.Invoke();
        break;
    case Report::FailedToLoad:
        state = State::Failed;
        OnAdFailedToLoad.Invoke();
        break;
    case Report::FailedToShow:
        state = State::Failed;
        OnAdFailedToShow.Invoke();
        break;
    case Report::Opening:
        state = State::Showing;
        OnAdOpening.Invoke();
        break;
    case Report::Reward: deliverReward(reward); break;
    case Report::Closed:
        state = State::Closed;
        OnAdClosed.Invoke();
        break;
    case Report::LeavingApplication: OnAdLeavingApplication.Invoke(); break;
    }
}

} // namespace vorlix
