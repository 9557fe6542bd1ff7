#pragma once

#include "ads/AdMobController.hpp"
#include "content/Setups.hpp"
#include "core/data/GameData.hpp"
#include "core/data/UserData.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/scenes/VorlixScene.hpp"
#include "engine/ads/AdsSdk.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/testing/ScriptedAdsProvider.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
struct AdEvents;
struct ProgressEvents;
} // namespace vorlix

namespace vorlix::test {

/// Writes every advertising event of the bus as one line, in the order they come.
class AdEventRecorder {
public:
    AdEventRecorder(Engine& engine, const ScriptedAdsProvider* provider);
    ~AdEventRecorder();
    AdEventRecorder(const AdEventRecorder&) = delete;
    AdEventRecorder& operator=(const AdEventRecorder&) = delete;

    std::vector<std::string> lines;
    /// The placement whose show request OnAdLoaded reports ("shown" or "not shown yet").
    std::string watchedPlacement;

private:
    static std::string name(AdType type) { return std::string(ToString(type)); }
    void onAdLoaded(AdType type) {
        std::string line = "AdLoaded " + name(type);
        if (!watchedPlacement.empty()) {
            line += ads && ads->IsShowRequested(watchedPlacement) ? " (shown)" : " (not shown yet)";
        }
        lines.push_back(line);
    }
    void onAdLoadFailed(AdType type) { lines.push_back("AdLoadFailed " + name(type)); }
    void onAdFailedToShow(AdType type) { lines.push_back("AdFailedToShow " + name(type)); }
    void onAdOpening(AdType type) { lines.push_back("AdOpening " + name(type)); }
    void onUserEarnedReward(const std::string& type, double amount) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "UserEarnedReward %s %g", type.c_str(), amount);
        lines.emplace_back(buffer);
    }
    void onAdClosed(AdType type) { lines.push_back("AdClosed " + name(type)); }
    void onAdLeavingApplication(AdType type) { lines.push_back("AdLeavingApplication " + name(type)); }
    void onAdOpened() { lines.push_back("AdOpened"); }
    void onRewardedAdCompleted(bool isRewarded) {
        lines.push_back(std::string("RewardedAdCompleted ") + (isRewarded ? "true" : "false"));
    }
    void onAdError() { lines.push_back("AdError"); }
    void onAdjustGemCount(int value) { lines.push_back("AdjustGemCount " + std::to_string(value)); }

    AdEvents& bus;
    ProgressEvents& progress;
    const ScriptedAdsProvider* ads;
};

/// One step of the scripted provider as a plain function, for tables of cases.
template <bool (ScriptedAdsProvider::*Step)(std::string_view)>
bool ScriptedStep(ScriptedAdsProvider& ads, std::string_view placement) {
    return (ads.*Step)(placement);
}

/// A screen that only takes its game data: stands in for the screens the advert screens lead to.
class StubScreen : public VorlixScene {};

/// A headless engine whose permanent scene holds the game controller and the ad controller, the
/// advertising content registered, the other screens as stubs, a fresh data folder, and the
/// scripted ads provider in the SDK. The game has started (the stub splash is shown) but the
/// SDK's initialisation is not answered yet.
class AdsFixture : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f;

    explicit AdsFixture(bool isIOS = false);

    ~AdsFixture() override {
        recorder.reset(); // it leaves the engine's bus
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Step(int frames = 1, float dt = DT) { engine->Step(frames, dt); }
    void StepSeconds(double seconds, float dt = DT) { engine->RunFor(seconds, dt); }

    /// Answers the SDK's initialisation and lets the answer arrive.
    void InitializeAds() {
        ASSERT_TRUE(ads->CompleteInitialization());
        Step();
    }

    /// Changes to `type` as a screen would, and waits until its screen has been initialised.
    void ShowScreen(SceneType type);

    /// Main shows `type` and its sub-scene is the only one loaded.
    bool IsShown(SceneType type) const;

    int Gems() const;
    std::vector<std::string>& Events() { return recorder->lines; }

    std::unique_ptr<Engine> engine;
    ScriptedAdsProvider* ads = nullptr;
    std::unique_ptr<AdEventRecorder> recorder;
    std::filesystem::path folder;

private:
    static std::filesystem::path makeTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-ads-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return {};
        return pattern;
    }
};

} // namespace vorlix::test
