#pragma once

#include "core/events/Subscriptions.hpp"
#include "core/types/AdType.hpp"
#include "engine/scene/Component.hpp"

#include <string>
#include <string_view>

namespace vorlix {

struct AdReward;
struct AdEvents;

/// The single bridge between the ads SDK and the screens, on the permanent main scene beside
/// `Main`: it initialises the SDK and turns the placements' tagged events into the few events
/// the screens use (`OnAdOpened`, `OnRewardedAdCompleted`, `OnUserEarnedReward`). On a build
/// without adverts (iOS) it does nothing at all.
class AdMobController : public Component {
public:
    /// Packaged-resource folder of the placements' object templates.
    static constexpr std::string_view TEMPLATE_PATH = "monetization/";

    void OnLoadAd(AdType type);
    void OnAdLoaded(AdType type);
    void OnAdLoadFailed(AdType type);
    void OnAdFailedToShow(AdType type);
    void OnAdOpening(AdType type);
    void OnAdClosed(AdType type);
    void OnAdLeavingApplication(AdType type);
    /// Bound by the setup to the reward callback of the rewarded placements.
    void OnUserEarnedReward(const AdReward& reward);

    /// Creates the placement's scene object from its template, beside this controller's object.
    void LoadAd(AdType type);

protected:
    /// Subscribes and initialises the SDK, unless the build has no adverts.
    void Start() override;
    void OnDestroy() override;

private:
    std::string getPathByType(AdType type) const;
    void dispatchCompleted(bool isRewarded);
    void addListeners();
    void removeListeners();
    void initAds();

    AdEvents* eventCenter = nullptr;
    Subscriptions listeners;
};

} // namespace vorlix
