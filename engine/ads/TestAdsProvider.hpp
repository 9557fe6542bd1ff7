#pragma once

#include "engine/ads/AdsProvider.hpp"
#include "engine/ads/TestAdsOutcome.hpp"
#include "engine/scene/Object.hpp"

#include <functional>
#include <vector>

namespace vorlix {

class TestAdvertOverlay;

/// The desktop's ad service: adverts of our own that a player or tester can see. Each advert
/// loads in LOAD_SECONDS of game time and shows as a TestAdvertOverlay; what happens is chosen
/// once for the run (the --ads option). Times follow the engine's game time, so runs with a
/// fixed frame time are repeatable.
class TestAdsProvider : public AdsProvider {
public:
    static constexpr double INITIALIZE_SECONDS = 0.1;
    static constexpr double LOAD_SECONDS = 1.0;
    static constexpr const char* REWARD_TYPE = "test-reward";
    static constexpr double REWARD_AMOUNT = 10;

    explicit TestAdsProvider(TestAdsOutcome chosen = TestAdsOutcome::Fill);
    ~TestAdsProvider() override;

    TestAdsOutcome Outcome() const { return outcome; }

    void Initialize(std::function<void(bool isReady)> completed) override;
    void Load(const AdLoadRequest& request) override;
    void Show(AdHandle handle) override;
    void Discard(AdHandle handle) override;
    void FrameStart(Engine& engine) override;

    /// The advert now on screen, or null.
    TestAdvertOverlay* ShownOverlay() const;

private:
    enum class Phase { Loading, Loaded, Showing, Done };
    struct Advert {
        AdLoadRequest request;
        double readyAt = 0;
        Phase phase = Phase::Loading;
        bool discarded = false;
        Ref<TestAdvertOverlay> overlay;
    };

    Advert* find(AdHandle handle);
    double now() const;
    void closed(AdHandle handle, bool rewardEarned);
    void left(AdHandle handle);

    TestAdsOutcome outcome;
    std::function<void(bool)> initializeCompleted;
    double initializeAt = 0;
    std::vector<Advert> adverts;
};

} // namespace vorlix
