#pragma once

#include "engine/ads/AdReward.hpp"
#include "engine/ads/AdsProvider.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// A provider for tests that does nothing by itself: the test decides, step by step, when the
/// SDK finishes initialising and what each advert does (load now, fail, open, reward N, close).
/// Every step is reported to the SDK like a real service would, so its callbacks arrive on the
/// next frame. Steps name the advert by placement name and act on its newest live request;
/// each returns false when there is no such request (nothing is reported then). A reward may
/// also name an advert that was shown and has gone since, as a late reward from a real service.
class ScriptedAdsProvider : public AdsProvider {
public:
    struct Request {
        AdLoadRequest load;
        bool showRequested = false;
        bool discarded = false;
    };

    void Initialize(std::function<void(bool isReady)> completed) override;
    void Load(const AdLoadRequest& request) override;
    void Show(AdHandle handle) override;
    void Discard(AdHandle handle) override;

    /// The SDK asked to be initialised and has not been answered yet.
    bool IsInitializeRequested() const { return static_cast<bool>(initializeCompleted); }
    int InitializeCalls() const { return initializeCalls; }
    /// Answers the initialisation; false when none was asked for.
    bool CompleteInitialization(bool isReady = true);

    /// The newest request of that placement that is still live, or null.
    const Request* Find(std::string_view placementName) const;
    bool IsLoadRequested(std::string_view placementName) const { return Find(placementName) != nullptr; }
    bool IsShowRequested(std::string_view placementName) const;
    /// Every load request so far, discarded ones included, oldest first.
    const std::vector<Request>& Requests() const { return requests; }

    bool LoadNow(std::string_view placementName);
    bool FailToLoad(std::string_view placementName);
    bool FailToShow(std::string_view placementName);
    bool Open(std::string_view placementName);
    bool Reward(std::string_view placementName, double amount, std::string type = "coins");
    bool Close(std::string_view placementName);
    bool LeaveApplication(std::string_view placementName);

private:
    Request* findLive(std::string_view placementName);
    template <class Step>
    bool act(Request* request, Step step);

    std::function<void(bool)> initializeCompleted;
    int initializeCalls = 0;
    std::vector<Request> requests;
};

} // namespace vorlix
