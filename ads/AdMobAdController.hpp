#pragma once

#include "core/types/AdType.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

#include <string>
#include <string_view>

namespace vorlix {

class AdPlacementObject;
class AdsSdk;
struct AdEvents;

/// One per ad placement object: finds its placement in the ads SDK when it first becomes
/// active, shows the advert as soon as it has loaded, and turns each placement callback into an
/// event tagged with its `Type`. The setup binds the placement's callbacks to the handlers below.
class AdMobAdController : public Component {
public:
    static constexpr std::string_view INTERSTITIAL_AD_TEMPLATE = "vorlix-interstitial";
    static constexpr std::string_view VORLIX_GEMS_AD_TEMPLATE = "vorlix-gems";
    static constexpr std::string_view VORLIX_CONTINUE_AD_TEMPLATE = "vorlix-continue-level";

    /// Which advert this component serves; set by the setup.
    AdType Type = AdType::INTERSTITIAL;

    void OnAdLoaded();
    void OnAdFailedToLoad();
    void OnAdFailedToShow();
    void OnAdOpening();
    void OnAdClosed();
    void OnAdLeavingApplication();

    /// Gives up the adverts of every placement object at or below `root`: the objects are
    /// destroyed, so the SDK drops their requests and a late answer opens nothing.
    static void DiscardPlacements(GameObject& root);

protected:
    void Start() override;

private:
    void initAds();
    template <class T>
    T* getAdObject(const std::string& id);
    AdEvents& bus();

    Ref<AdPlacementObject> adPlacementObject;
    AdsSdk* sdkInstance = nullptr;
    AdEvents* eventCenter = nullptr;
};

} // namespace vorlix
