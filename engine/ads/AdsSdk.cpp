/*
 * Connects placement objects to an ad provider through a locked queue. Requests go straight from
 * an object to the provider under its handle; answers take the other way in two steps, first
 * queued by post on whatever thread reports them, then handed out by DispatchPending on the main
 * thread. Only the queue is guarded by the mutex, so the placements, the flags and the late
 * rewards must be touched on the main thread alone. Initialisation travels through the same queue,
 * and its first completion starts the loads that were waiting for it.
 */
#include "engine/ads/AdsSdk.hpp"

#include "engine/ads/AdPlacementObject.hpp"
#include "engine/ads/internal/AdsPump.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"

namespace vorlix {

using Report = int;

AdsSdk& AdsSdk::Of(Engine& engine) { return engine.Service<AdsSdk>(); }

AdsSdk::AdsSdk(Engine& engine) : owner(&engine) {}

// The provider goes first: it may still report while it winds down.
AdsSdk::~AdsSdk() { provider.reset(); }

void AdsSdk::Initialize(InitializationCallback completed) {
    // Added between frames (the caller's Start runs outside the subsystem loop).
    if (!owner->GetSubsystem<AdsPump>()) owner->AddSubsystem(std::make_unique<AdsPump>());
    // Stored before the state is examined, so a call made while initialisation is still running is
    // answered together with the first one.
    if (completed) initCallbacks.push_back(std::move(completed));
    if (initialized) {
        // Already running: the caller still hears so, on the main thread like every other answer.
        post({Pending::Kind::Initialized, 0, 0, {}, true});
        return;
    }
    if (initializing) return;
    if (!provider) {
        Debug::LogWarning("Ads: no ad provider is installed; adverts will not load");
        return;
    }
    initializing = true;
    // The provider may complete on another thread, so the lambda only queues the answer; the flags
    // change later, in onInitialized.
    provider->Initialize([this](bool isReady) { post({Pending::Kind::Initialized, 0, 0, {}, isReady}); });
}

// The old provider is destroyed before the queue is cleared, so anything it reports while winding
// down is discarded too. Objects keep their wish to load, and with `initialized` false again the
// next completion counts as a first one and restarts those loads.
void AdsSdk::SetProvider(std::unique_ptr<AdsProvider> newProvider) {
    // Adverts of the old provider are dropped with it; their placement objects start again as unloaded.
    provider = std::move(newProvider);
    if (provider) provider->servedSdk = this;
    initialized = false;
    initializing = false;
    initCallbacks.clear();
    lateRewards.clear();
    {
        std::lock_guard lock(queueMutex);
        queue.clear();
    }
    for (auto& [handle, ref] : placements) {
        if (AdPlacementObject* placement = ref.Get()) {
            placement->state = AdPlacementObject::State::Idle;
        }
    }
}

const AdPlacementSettings& AdsSdk::Settings() {
    // An empty result is kept as well, so a missing settings file is read and logged once.
    if (!settings) settings = AdPlacementSettings::Load();
    return *settings;
}

AdPlacementObject* AdsSdk::findPlacement(std::string_view name) const {
    // Handles only grow and the map is sorted by them, so walking backwards meets the newest
    // object first.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        AdPlacementObject* placement = it->second.Get();
        if (placement && placement->IsRegistered() && placement->PlacementName == name) return placement;
    }
    return nullptr;
}

AdHandle AdsSdk::registerPlacement(AdPlacementObject& placement) {
    const AdHandle handle = nextHandle++;
    placements[handle] = Ref<AdPlacementObject>(&placement);
    return handle;
}

const AdPlacementConfig* AdsSdk::configFor(const AdPlacementObject& placement) {
    const AdPlacementConfig* config = Settings().Find(placement.PlacementName);
    return config && config->Kind == placement.Kind() ? config : nullptr;
}

// Looks the name up itself instead of calling configFor, whose null would not tell an unknown name
// from a wrong kind.
const AdPlacementConfig* AdsSdk::checkPlacement(const AdPlacementObject& placement) {
    const std::string file = std::string(AdPlacementSettings::RESOURCE_PATH) + ".json";
    const AdPlacementConfig* config = Settings().Find(placement.PlacementName);
    if (!config) {
        Debug::LogWarning("Ads: placement \"" + placement.PlacementName + "\" is not in " + file +
                          "; add it there or fix the object's PlacementName");
        return nullptr;
    }
    if (config->Kind != placement.Kind()) {
        Debug::LogWarning("Ads: placement \"" + placement.PlacementName + "\" is " +
                          std::string(ToString(config->Kind)) + " in " + file + " but its object is " +
                          std::string(ToString(placement.Kind())));
        return nullptr;
    }
    return config;
}

// Once the handle is erased, reports still queued for it find no object, and only a reward can
// then reach the kept listeners. They are copied because the originals belong to the object being
// destroyed.
void AdsSdk::unregisterPlacement(AdHandle handle, const AdCallback<const AdReward&>* lateReward) {
    placements.erase(handle);
    if (lateReward && lateReward->ListenerCount() > 0) {
        // With 8 entries kept, a ninth pushes out the oldest, which bounds the list when rewards
        // never arrive.
        if (lateRewards.size() == MAX_LATE_REWARDS) lateRewards.erase(lateRewards.begin());
        lateRewards.emplace_back(handle, *lateReward);
    }
    if (provider) provider->Discard(handle);
}

void AdsSdk::requestLoad(AdPlacementObject& placement) {
    const AdPlacementConfig* config = configFor(placement);
    if (!provider || !config) return;
    // Leaving Idle before the provider is called makes a further LoadAd on this object do nothing.
    placement.state = AdPlacementObject::State::Loading;
    provider->Load({placement.handle, placement.PlacementName, config->Kind,
                    config->AdUnitId(AppEnvironment::Of(*owner).GetCapabilities().UsesIosAdUnits)});
}

void AdsSdk::requestShow(AdPlacementObject& placement) {
    if (!provider) return;
    // The state stays Loaded until the Opening report is delivered in a later dispatch.
    provider->Show(placement.handle);
}

void AdsSdk::post(Pending pending) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(pending));
}

void AdsSdk::ReportLoaded(AdHandle handle) {
    post({Pending::Kind::Placement, handle, static_cast<Report>(AdPlacementObject::Report::Loaded), {}, false});
}
void AdsSdk::ReportFailedToLoad(AdHandle handle) {
    post({Pending::Kind::Placement, handle, static_cast<Report>(AdPlacementObject::Report::FailedToLoad), {}, false});
}
void AdsSdk::ReportFailedToShow(AdHandle handle) {
    post({Pending::Kind::Placement, handle, static_cast<Report>(AdPlacementObject::Report::FailedToShow), {}, false});
}
void AdsSdk::ReportOpening(AdHandle handle) {
    post({Pending::Kind::Placement, handle, static_cast<Report>(AdPlacementObject::Report::Opening), {}, false});
}
void AdsSdk::ReportUserEarnedReward(AdHandle handle, AdReward reward) {
    post({Pending::Kind::Placement, handle, static_cast<Report>(AdPlacementObject::Report::Reward), std::move(reward),
          false});
}
void AdsSdk::ReportClosed(AdHandle handle) {
    post({Pending::Kind::Placement, handle, static_cast<Report>(AdPlacementObject::Report::Closed), {}, false});
}
void AdsSdk::ReportLeavingApplication(AdHandle handle) {
    post({Pending::Kind::Placement,
          handle,
          static_cast<Report>(AdPlacementObject::Report::LeavingApplication),
          {},
          false});
}

void AdsSdk::FrameStart(Engine& engine) {
    // The provider steps first, so what it reports during its step is delivered in this same
    // frame.
    if (provider) provider->FrameStart(engine);
    DispatchPending();
}

void AdsSdk::DispatchPending() {
    std::vector<Pending> batch;
    {
        std::lock_guard lock(queueMutex);
        // Swapping empties the queue and releases the lock before any handler runs. A handler may
        // therefore cause new reports without deadlocking, and those wait for the next dispatch.
        batch.swap(queue);
    }
    for (const Pending& pending : batch) {
        if (pending.kind == Pending::Kind::Initialized) {
            onInitialized(pending.isReady);
            continue;
        }
        auto it = placements.find(pending.handle);
        if (it == placements.end()) {
            // For an object already gone, a queued Reward goes to its kept listeners, while a
            // Closed that follows it is dropped.
            if (pending.report == static_cast<Report>(AdPlacementObject::Report::Reward)) deliverLateReward(pending);
            continue;
        }
        // The object may have gone earlier in this very batch.
        if (AdPlacementObject* placement = it->second.Get()) {
            placement->deliver(static_cast<AdPlacementObject::Report>(pending.report), pending.reward);
        }
    }
}

void AdsSdk::deliverLateReward(const Pending& pending) {
    for (auto it = lateRewards.begin(); it != lateRewards.end(); ++it) {
        if (it->first != pending.handle) continue;
        // One reward per advert.
        AdCallback<const AdReward&> callback = std::move(it->second);
        // Taken out of the list before the call, because a listener may destroy placements and so
        // change `lateRewards` under the iterator.
        lateRewards.erase(it);
        callback.Invoke(pending.reward);
        return;
    }
}

void AdsSdk::onInitialized(bool isReady) {
    // Callers that arrive once the SDK is running also come through here; for them only the
    // callbacks run, and loads are not started again.
    const bool first = !initialized;
    initialized = true;
    initializing = false;
    std::vector<InitializationCallback> callbacks;
    // Swapped out first, so a callback that calls Initialize adds to a fresh list and not to the
    // one being walked.
    callbacks.swap(initCallbacks);
    for (auto& callback : callbacks) callback(isReady);
    if (!first) return;
    // Copy: a load may end in a callback that destroys placements.
    std::vector<Ref<AdPlacementObject>> waiting;
    for (auto& [handle, ref] : placements) waiting.push_back(ref);
    for (auto& ref : waiting) {
        // An object destroyed by an earlier callback yields null here, and one that has not
        // started yet loads from its own Start instead.
        if (AdPlacementObject* placement = ref.Get()) placement->onSdkInitialized();
    }
}

} // namespace vorlix
