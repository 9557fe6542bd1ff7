/*
 * Records what the SDK asks for and lets a test play the service's answers. Load appends a
 * Request, while Show and Discard only set flags on the one with the same handle; entries are not
 * removed, so the vector is the full history. The step methods look a request up by placement
 * name, and act passes its handle to the matching report on Sdk().
 */
#include "engine/testing/ScriptedAdsProvider.hpp"

#include "engine/ads/AdsSdk.hpp"

namespace vorlix {

// A second call before an answer replaces the first callback, though both are counted.
void ScriptedAdsProvider::Initialize(std::function<void(bool isReady)> completed) {
    ++initializeCalls;
    initializeCompleted = std::move(completed);
}

bool ScriptedAdsProvider::CompleteInitialization(bool isReady) {
    if (!initializeCompleted) return false;
    // Emptied before the call, so a callback that asks for initialisation again does not have its
    // new request wiped. The explicit null is needed because a moved-from std::function has no
    // specified state.
    auto completed = std::move(initializeCompleted);
    initializeCompleted = nullptr;
    completed(isReady);
    return true;
}

void ScriptedAdsProvider::Load(const AdLoadRequest& request) { requests.push_back({request}); }

void ScriptedAdsProvider::Show(AdHandle handle) {
    for (auto& r : requests) {
        if (r.load.Handle == handle && !r.discarded) r.showRequested = true;
    }
}

void ScriptedAdsProvider::Discard(AdHandle handle) {
    for (auto& r : requests) {
        if (r.load.Handle == handle) r.discarded = true;
    }
}

// Searches from the newest back, so after a reload the steps reach the latest request. The pointer
// holds only until the next Load, which may reallocate the vector.
ScriptedAdsProvider::Request* ScriptedAdsProvider::findLive(std::string_view placementName) {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (!it->discarded && it->load.PlacementName == placementName) return &*it;
    }
    return nullptr;
}

const ScriptedAdsProvider::Request* ScriptedAdsProvider::Find(std::string_view placementName) const {
    return const_cast<ScriptedAdsProvider*>(this)->findLive(placementName);
}

bool ScriptedAdsProvider::IsShowRequested(std::string_view placementName) const {
    const Request* r = Find(placementName);
    return r && r->showRequested;
}

template <class Step>
bool ScriptedAdsProvider::act(Request* request, Step step) {
    if (!request) return false;
    step(Sdk(), request->load.Handle);
    return true;
}

bool ScriptedAdsProvider::LoadNow(std::string_view placementName) {
    return act(findLive(placementName), [](AdsSdk& sdk, AdHandle h) { sdk.ReportLoaded(h); });
}
bool ScriptedAdsProvider::FailToLoad(std::string_view placementName) {
    return act(findLive(placementName), [](AdsSdk& sdk, AdHandle h) { sdk.ReportFailedToLoad(h); });
}
bool ScriptedAdsProvider::FailToShow(std::string_view placementName) {
    return act(findLive(placementName), [](AdsSdk& sdk, AdHandle h) { sdk.ReportFailedToShow(h); });
}
bool ScriptedAdsProvider::Open(std::string_view placementName) {
    return act(findLive(placementName), [](AdsSdk& sdk, AdHandle h) { sdk.ReportOpening(h); });
}
bool ScriptedAdsProvider::Reward(std::string_view placementName, double amount, std::string type) {
    // A reward may come after the advert closed and its object went, so a shown one still counts.
    Request* request = findLive(placementName);
    // Runs only when no request of that placement is live, and takes the newest one that was
    // shown.
    for (auto it = requests.rbegin(); !request && it != requests.rend(); ++it) {
        if (it->load.PlacementName == placementName && it->showRequested) request = &*it;
    }
    // Capturing by reference works because act runs the step before it returns.
    return act(request, [&](AdsSdk& sdk, AdHandle h) {
        sdk.ReportUserEarnedReward(h, AdReward{std::move(type), amount});
    });
}
bool ScriptedAdsProvider::Close(std::string_view placementName) {
    return act(findLive(placementName), [](AdsSdk& sdk, AdHandle h) { sdk.ReportClosed(h); });
}
bool ScriptedAdsProvider::LeaveApplication(std::string_view placementName) {
    return act(findLive(placementName), [](AdsSdk& sdk, AdHandle h) { sdk.ReportLeavingApplication(h); });
}

} // namespace vorlix
