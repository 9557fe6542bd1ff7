/*
 * Simulates an ad service on the game clock. Load and Initialize only note a due time; FrameStart
 * compares it with the engine's time and reports the result to the SDK. A loaded advert goes on
 * through Show, which builds the overlay, and ends in closed, which the overlay calls back. The
 * records in `adverts` carry the phase between these steps, and handles rather than pointers link
 * them.
 */
#include "engine/ads/TestAdsProvider.hpp"

#include "engine/ads/AdsSdk.hpp"
#include "engine/ads/TestAdvertOverlay.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>

namespace vorlix {

namespace {
void log(const AdLoadRequest& request, std::string_view what) {
    Debug::Log("TestAds: " + request.PlacementName + " " + std::string(what));
}
} // namespace

TestAdsProvider::TestAdsProvider(TestAdsOutcome chosen) : outcome(chosen) {}

// Game time of the engine served: runs with a fixed frame time repeat exactly.
double TestAdsProvider::now() const { return Sdk().GetEngine().Time().time; }

TestAdsProvider::~TestAdsProvider() {
    // An advert still on screen outlives its provider only as a picture the player can close.
    for (auto& advert : adverts) {
        // The overlay's callbacks capture this provider, so they must be dropped before it goes.
        if (auto* overlay = advert.overlay.Get()) overlay->Detach();
    }
}

// Returns at once; FrameStart calls `completed` in the first frame at least INITIALIZE_SECONDS
// later.
void TestAdsProvider::Initialize(std::function<void(bool isReady)> completed) {
    Debug::Log("TestAds: test adverts, outcome \"" + std::string(ToString(outcome)) + "\"");
    initializeCompleted = std::move(completed);
    initializeAt = now() + INITIALIZE_SECONDS;
}

void TestAdsProvider::Load(const AdLoadRequest& request) {
    log(request, "loading");
    // A finished advert's record is of no further use.
    std::erase_if(adverts, [](const Advert& a) { return a.phase == Phase::Done && !a.overlay; });
    Advert advert;
    advert.request = request;
    // Requested at 12.0, the advert is answered in the first frame at 13.0 or later.
    advert.readyAt = now() + LOAD_SECONDS;
    adverts.push_back(std::move(advert));
}

// The pointer aims into the vector, so it holds only until Load next adds or erases records.
TestAdsProvider::Advert* TestAdsProvider::find(AdHandle handle) {
    for (auto& advert : adverts) {
        if (advert.request.Handle == handle) return &advert;
    }
    return nullptr;
}

void TestAdsProvider::Show(AdHandle handle) {
    Advert* advert = find(handle);
    // Only a loaded advert can be shown, so a second Show for the same handle does nothing.
    if (!advert || advert->discarded || advert->phase != Phase::Loaded) return;
    Scene* scene = Sdk().GetEngine().MainScene();
    if (outcome == TestAdsOutcome::FailShow || !scene) {
        log(advert->request, "failed to show");
        advert->phase = Phase::Done;
        Sdk().ReportFailedToShow(handle);
        return;
    }
    log(advert->request, "showing");
    advert->phase = Phase::Showing;
    TestAdvertOverlay& overlay = TestAdvertOverlay::Create(*scene, {advert->request.Kind, outcome,
                                                                    advert->request.PlacementName});
    // Captures the handle, since Load may move the records while the advert is open.
    overlay.OnCloseClicked = [this, handle](bool rewardEarned) { closed(handle, rewardEarned); };
    overlay.OnLeaveApplication = [this, handle] { left(handle); };
    advert->overlay = Ref<TestAdvertOverlay>(&overlay);
    Sdk().ReportOpening(handle);
}

void TestAdsProvider::Discard(AdHandle handle) {
    // The advert stays on screen if it is there: the player still closes it, but nobody hears.
    if (Advert* advert = find(handle)) advert->discarded = true;
}

void TestAdsProvider::FrameStart(Engine& engine) {
    const double time = engine.Time().time;
    if (initializeCompleted && time >= initializeAt) {
        // Taken out of the member before the call, so it runs once and may itself call Initialize
        // again.
        auto completed = std::move(initializeCompleted);
        initializeCompleted = nullptr;
        completed(true);
    }
    for (auto& advert : adverts) {
        if (advert.phase != Phase::Loading || time < advert.readyAt) continue;
        if (outcome == TestAdsOutcome::Silent && !advert.discarded) continue; // the service never answers
        if (advert.discarded) {
            // Ends without a report, which lets the next Load erase the record.
            advert.phase = Phase::Done;
        } else if (outcome == TestAdsOutcome::NoFill) {
            log(advert.request, "failed to load (no fill)");
            advert.phase = Phase::Done;
            Sdk().ReportFailedToLoad(advert.request.Handle);
        } else {
            log(advert.request, "loaded");
            advert.phase = Phase::Loaded;
            Sdk().ReportLoaded(advert.request.Handle);
        }
    }
}

TestAdvertOverlay* TestAdsProvider::ShownOverlay() const {
    for (const auto& advert : adverts) {
        if (auto* overlay = advert.overlay.Get()) return overlay;
    }
    return nullptr;
}

void TestAdsProvider::closed(AdHandle handle, bool rewardEarned) {
    Advert* advert = find(handle);
    if (!advert) return;
    // Set even for a discarded advert, so that Load can later drop its record.
    advert->phase = Phase::Done;
    log(advert->request, rewardEarned ? "closed, reward earned" : "closed");
    if (advert->discarded) return;
    if (rewardEarned) Sdk().ReportUserEarnedReward(handle, AdReward{REWARD_TYPE, REWARD_AMOUNT});
    Sdk().ReportClosed(handle);
}

// The phase stays Showing: the overlay is still open and reports its closing separately.
void TestAdsProvider::left(AdHandle handle) {
    Advert* advert = find(handle);
    if (!advert || advert->discarded) return;
    log(advert->request, "left the game through the advert");
    Sdk().ReportLeavingApplication(handle);
}

} // namespace vorlix
