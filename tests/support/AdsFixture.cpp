/*
 * Sets up a small game around the ad code: a scripted ad provider, stub screens and a main scene
 * with the real controllers, plus a recorder that listens to the ad events and gem changes. The
 * constructor prepares the environment, provider and registrations before it loads the main scene,
 * because the components there start against them. Tests then switch screens with ShowScreen and
 * read the results from the recorder and Gems().
 */
#include "ads/AdsFixture.hpp"

#include "core/events/AdEvents.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/main/Main.hpp"
#include "core/main/SceneController.hpp"

namespace vorlix::test {

AdEventRecorder::AdEventRecorder(Engine& engine, const ScriptedAdsProvider* provider)
    : bus(AdEvents::Of(engine)), progress(ProgressEvents::Of(engine)), ads(provider) {
    bus.OnAdLoaded.Subscribe(this, &AdEventRecorder::onAdLoaded);
    bus.OnAdLoadFailed.Subscribe(this, &AdEventRecorder::onAdLoadFailed);
    bus.OnAdFailedToShow.Subscribe(this, &AdEventRecorder::onAdFailedToShow);
    bus.OnAdOpening.Subscribe(this, &AdEventRecorder::onAdOpening);
    bus.OnUserEarnedReward.Subscribe(this, &AdEventRecorder::onUserEarnedReward);
    bus.OnAdClosed.Subscribe(this, &AdEventRecorder::onAdClosed);
    bus.OnAdLeavingApplication.Subscribe(this, &AdEventRecorder::onAdLeavingApplication);
    bus.OnAdOpened.Subscribe(this, &AdEventRecorder::onAdOpened);
    bus.OnRewardedAdCompleted.Subscribe(this, &AdEventRecorder::onRewardedAdCompleted);
    bus.OnAdError.Subscribe(this, &AdEventRecorder::onAdError);
    progress.OnAdjustGemCount.Subscribe(this, &AdEventRecorder::onAdjustGemCount);
}

// Mirrors the constructor line by line. The events hold this object as a subscriber, so a
// subscription added there needs its counterpart here, or an event could call a recorder that is
// gone.
AdEventRecorder::~AdEventRecorder() {
    bus.OnAdLoaded.Unsubscribe(this, &AdEventRecorder::onAdLoaded);
    bus.OnAdLoadFailed.Unsubscribe(this, &AdEventRecorder::onAdLoadFailed);
    bus.OnAdFailedToShow.Unsubscribe(this, &AdEventRecorder::onAdFailedToShow);
    bus.OnAdOpening.Unsubscribe(this, &AdEventRecorder::onAdOpening);
    bus.OnUserEarnedReward.Unsubscribe(this, &AdEventRecorder::onUserEarnedReward);
    bus.OnAdClosed.Unsubscribe(this, &AdEventRecorder::onAdClosed);
    bus.OnAdLeavingApplication.Unsubscribe(this, &AdEventRecorder::onAdLeavingApplication);
    bus.OnAdOpened.Unsubscribe(this, &AdEventRecorder::onAdOpened);
    bus.OnRewardedAdCompleted.Unsubscribe(this, &AdEventRecorder::onRewardedAdCompleted);
    bus.OnAdError.Unsubscribe(this, &AdEventRecorder::onAdError);
    progress.OnAdjustGemCount.Unsubscribe(this, &AdEventRecorder::onAdjustGemCount);
}

AdsFixture::AdsFixture(bool isIOS) {
    folder = makeTempFolder();
    engine = std::make_unique<Engine>();
    AppEnvironment& environment = AppEnvironment::Of(*engine);
    environment.SetPersistentDataPath(folder.string());
    environment.SetIsIOS(isIOS);
    auto provider = std::make_unique<ScriptedAdsProvider>();
    // Taken before the move below empties the unique_ptr. The SDK owns the provider from then on;
    // this pointer is for scripting it.
    ads = provider.get();
    AdsSdk::Of(*engine).SetProvider(std::move(provider));
    // Listening before the main scene loads, so that events sent during start-up are recorded too.
    recorder = std::make_unique<AdEventRecorder>(*engine, ads);

    content::RegisterAds(*engine);
    // Main checks at start-up that every location's blocks exist.
    content::RegisterBlocks(*engine);
    for (SceneType type : {SceneType::Splash, SceneType::Title, SceneType::Shop}) {
        ScreenRegistry::Register<StubScreen>(*engine, type,
                                             [](Scene&, GameObject& root) { root.AddComponent<StubScreen>(); });
    }
    engine->RegisterScene("AdsTestMain", [](Scene& scene) {
        GameObject& main = scene.CreateObject("Main");
        main.AddComponent<SceneController>();
        main.AddComponent<Main>();
        main.AddComponent<AdMobController>();
    });
    engine->LoadMainScene("AdsTestMain");
    // A few frames for the scene's components to wake and start before the test body runs.
    Step(3);
}

// Asks for the change through the same event the game uses, then steps at most 10 frames until the
// screen is there. A failed ASSERT ends only this function; the calling test goes on.
void AdsFixture::ShowScreen(SceneType type) {
    NavigationEvents::Of(*engine).TriggerChangeScene(type, false);
    for (int i = 0; i < 10 && !IsShown(type); ++i) Step();
    ASSERT_TRUE(IsShown(type)) << "screen " << ToString(type) << " did not load";
    // The screen's components start on the next frame.
    Step();
}

// True only once the change is complete: Main names the screen and it is the single loaded scene
// besides the main one. While the old and new screens are both loaded the count is 2 and the
// answer is false. Before Main exists it is false as well.
bool AdsFixture::IsShown(SceneType type) const {
    if (!Main::In(*engine) || Main::In(*engine)->CurrentScene() != type) return false;
    int loaded = 0;
    bool found = false;
    for (const auto& scene : engine->LoadedScenes()) {
        if (scene.get() == engine->MainScene() || !scene->IsLoaded()) continue;
        ++loaded;
        found = found || scene->Name() == ToString(type);
    }
    return found && loaded == 1;
}

// Reads the live record and needs Main to be running; there is no null check.
int AdsFixture::Gems() const { return Main::In(*engine)->Data().User().GemCount; }

} // namespace vorlix::test
