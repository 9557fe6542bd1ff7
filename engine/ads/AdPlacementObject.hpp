#pragma once

#include "engine/ads/AdCallback.hpp"
#include "engine/ads/AdPlacementKind.hpp"
#include "engine/ads/AdReward.hpp"
#include "engine/ads/AdsProvider.hpp"
#include "engine/scene/Component.hpp"

#include <string>

namespace vorlix {

/// A placement's advert as a scene component: the SDK knows it under its placement name from its
/// creation on, it loads by itself once the SDK is initialised (when its settings say so), and
/// its callbacks are called on the main thread. One object serves one advert; a new advert needs a new object.
/// The common kind of InterstitialAdObject and RewardedAdObject.
class AdPlacementObject : public Component {
public:
    enum class State { Idle, Loading, Loaded, Showing, Closed, Failed };

    /// The name under which the SDK's placement settings know it; set by the scene setup.
    std::string PlacementName;

    AdCallback<> OnAdLoaded;
    AdCallback<> OnAdFailedToLoad;
    AdCallback<> OnAdFailedToShow;
    AdCallback<> OnAdOpening;
    AdCallback<> OnAdClosed;
    AdCallback<> OnAdLeavingApplication;

    virtual AdPlacementKind Kind() const = 0;
    State GetState() const { return state; }
    bool IsLoaded() const { return state == State::Loaded; }
    /// Known to the SDK: alive, and its name is in the placement settings with this kind.
    bool IsRegistered() const;
    AdHandle Handle() const { return handle; }

    /// Starts loading, once; placements with automatic loading do this themselves. Before the SDK
    /// is initialised the load waits for it.
    void LoadAd();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Asks the provider to show the advert when it has loaded; otherwise nothing happens.
    void showIfLoaded();
    virtual void deliverReward(const AdReward&) {}
    /// The reward callback of rewarded placements, or null.
    virtual const AdCallback<const AdReward&>* rewardCallback() const { return nullptr; }

private:
    friend class AdsSdk;

    enum class Report { Loaded, FailedToLoad, FailedToShow, Opening, Reward, Closed, LeavingApplication };
    void deliver(Report report, const AdReward& reward);
    // Called by the SDK when it has finished initialising.
    void onSdkInitialized();

    AdHandle handle = 0;
    State state = State::Idle;
    bool loadWanted = false;
    bool started = false;
};

} // namespace vorlix
