#pragma once

#include "engine/ads/AdCallback.hpp"
#include "engine/ads/AdPlacementSettings.hpp"
#include "engine/ads/AdReward.hpp"
#include "engine/ads/AdsProvider.hpp"
#include "engine/scene/Object.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlix {

class AdPlacementObject;
class Engine;

/// The mobile ads SDK as the game sees it: initialisation, the shared instance through which
/// placement objects are looked up by name, and the delivery of every placement callback on the
/// main thread. Providers report from any thread; what they report is queued and handed to the
/// placement objects at the start of the next frame (by the AdsPump subsystem). Each engine
/// has its own SDK, with its own provider.
class AdsSdk {
public:
    using InitializationCallback = std::function<void(bool isReady)>;

    /// `engine`'s SDK, the shared instance of its game.
    static AdsSdk& Of(Engine& engine);

    explicit AdsSdk(Engine& engine);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    Engine& GetEngine() const { return *owner; }

    /// Starts the SDK through its provider; `completed` runs on the main thread when it is ready
    /// (at once, on the next frame, when it already is). Placement objects with automatic loading
    /// start loading then. Also gives the engine the pump that delivers the callbacks.
    void Initialize(InitializationCallback completed);

    bool IsInitialized() const { return initialized; }

    /// The live, registered placement object with that name (the newest when there are several)
    /// that is a T, or null.
    template <class T>
    T* GetAd(std::string_view placementName) const {
        return dynamic_cast<T*>(findPlacement(placementName));
    }

    /// Puts a provider in place and starts afresh: not initialised, nothing queued. Null leaves
    /// the SDK without a service (adverts never load).
    void SetProvider(std::unique_ptr<AdsProvider> provider);
    template <class P>
    P* ProviderAs() const {
        return dynamic_cast<P*>(provider.get());
    }

    /// The placement settings, read from the packaged resource on first use.
    const AdPlacementSettings& Settings();

    // --- for providers; any thread ---
    void ReportLoaded(AdHandle handle);
    void ReportFailedToLoad(AdHandle handle);
    void ReportFailedToShow(AdHandle handle);
    void ReportOpening(AdHandle handle);
    void ReportUserEarnedReward(AdHandle handle, AdReward reward);
    void ReportClosed(AdHandle handle);
    void ReportLeavingApplication(AdHandle handle);

    // --- main thread ---
    /// Runs the provider's frame step, then hands over everything reported so far.
    void FrameStart(Engine& engine);
    /// Hands over everything reported so far, in order; what the handlers report comes next frame.
    void DispatchPending();

private:
    friend class AdPlacementObject;
    struct Pending {
        enum class Kind { Initialized, Placement } kind;
        AdHandle handle = 0;
        int report = 0;
        AdReward reward;
        bool isReady = false;
    };

    AdPlacementObject* findPlacement(std::string_view name) const;
    // Placement objects: registration at creation, load and show requests, removal at destruction.
    AdHandle registerPlacement(AdPlacementObject& placement);
    // The settings of the placement's name when they are of its kind, else null.
    const AdPlacementConfig* configFor(const AdPlacementObject& placement);
    // configFor, logging what is wrong when there are none.
    const AdPlacementConfig* checkPlacement(const AdPlacementObject& placement);
    // `lateReward`: the reward listeners to keep for a reward that arrives after the object went.
    void unregisterPlacement(AdHandle handle, const AdCallback<const AdReward&>* lateReward);
    void requestLoad(AdPlacementObject& placement);
    void requestShow(AdPlacementObject& placement);
    void post(Pending pending);
    void onInitialized(bool isReady);
    void deliverLateReward(const Pending& pending);

    Engine* owner;
    std::unique_ptr<AdsProvider> provider;
    std::optional<AdPlacementSettings> settings;
    bool initialized = false;
    bool initializing = false;
    std::vector<InitializationCallback> initCallbacks;
    std::map<AdHandle, Ref<AdPlacementObject>> placements;
    // Reward listeners of rewarded adverts whose objects went after opening, newest last.
    std::vector<std::pair<AdHandle, AdCallback<const AdReward&>>> lateRewards;
    static constexpr std::size_t MAX_LATE_REWARDS = 8;
    // Never reused, so a late report for a destroyed placement finds nothing.
    AdHandle nextHandle = 1;

    std::mutex queueMutex;
    std::vector<Pending> queue;
};

} // namespace vorlix
