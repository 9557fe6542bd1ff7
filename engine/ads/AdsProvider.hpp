#pragma once

#include "engine/ads/AdPlacementKind.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace vorlix {

class AdsSdk;
class Engine;

/// Names one placement object's advert between the SDK and its provider; 0 names none.
using AdHandle = std::uint64_t;

/// What a provider needs to fetch one advert.
struct AdLoadRequest {
    AdHandle Handle = 0;
    std::string PlacementName;
    AdPlacementKind Kind = AdPlacementKind::Interstitial;
    std::string AdUnitId; ///< for the platform the game runs as
};

/// The service behind the ads SDK: the real ad network on a phone, the visible test adverts on
/// a desktop, a scripted double in tests. It answers through the AdsSdk's Report operations,
/// from any thread; the SDK hands the answers to the game on the main thread.
class AdsProvider {
public:
    virtual ~AdsProvider() = default;

    /// Starts the service; `completed(isReady)` once it can load adverts.
    virtual void Initialize(std::function<void(bool isReady)> completed) = 0;
    /// Fetches one advert; answers with ReportLoaded or ReportFailedToLoad.
    virtual void Load(const AdLoadRequest& request) = 0;
    /// Shows a loaded advert full screen; answers with ReportOpening (then the reward, if any, and
    /// ReportClosed, or ReportLeavingApplication) or with ReportFailedToShow.
    virtual void Show(AdHandle handle) = 0;
    /// The placement object is gone: drop the advert; nothing more is delivered for it.
    virtual void Discard(AdHandle handle) = 0;
    /// Once per frame on the main thread, before the SDK delivers what was reported.
    virtual void FrameStart(Engine&) {}

protected:
    /// The SDK this provider serves (set when it is put in place), to report to.
    AdsSdk& Sdk() const { return *servedSdk; }

private:
    friend class AdsSdk;
    AdsSdk* servedSdk = nullptr;
};

} // namespace vorlix
