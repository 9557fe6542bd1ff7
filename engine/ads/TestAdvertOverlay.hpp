#pragma once

#include "engine/ads/AdPlacementKind.hpp"
#include "engine/ads/TestAdsOutcome.hpp"
#include "engine/scene/Component.hpp"

#include <functional>
#include <string>

namespace vorlix {

class Button;
class Image;
class Scene;
class Text;

/// The desktop test advert on screen: a full-screen canvas above everything else with the test
/// picture, a "Test advert" badge, a countdown and the close control "CloseAdButton". An
/// interstitial can be closed once its countdown has run out; a rewarded advert can be closed
/// at any time and has earned its reward when its countdown has run out. Taps, Space and Enter
/// on the advert go nowhere; Escape (the back key) does what the close control does.
class TestAdvertOverlay : public Component {
public:
    static constexpr std::string_view OBJECT_NAME = "TestAdvert";
    static constexpr std::string_view CLOSE_BUTTON_NAME = "CloseAdButton";
    static constexpr std::string_view PICTURE = "ads/test-advert-portrait";
    /// Above every screen's canvas and the fade.
    static constexpr int SORT_ORDER = 30000;
    static constexpr float INTERSTITIAL_SECONDS = 3;
    static constexpr float REWARDED_SECONDS = 5;
    /// With the "leave" outcome, how long the advert is open before the player leaves through it.
    static constexpr float LEAVE_SECONDS = 1;

    struct Setup {
        AdPlacementKind Kind = AdPlacementKind::Interstitial;
        TestAdsOutcome Outcome = TestAdsOutcome::Fill;
        std::string PlacementName;
    };

    /// Builds the overlay as a new root object of `scene`.
    static TestAdvertOverlay& Create(Scene& scene, const Setup& setup);

    /// The player closed the advert; whether the reward was earned by then.
    std::function<void(bool rewardEarned)> OnCloseClicked;
    /// The player left the game through the advert ("leave" outcome).
    std::function<void()> OnLeaveApplication;

    float Remaining() const { return remaining; }
    bool IsRewardEarned() const { return rewardEarned; }
    bool CanClose() const;
    /// What the close control does: ends the advert (once) and removes the overlay.
    void Close();
    /// Forgets the callbacks (their owner is going away); the overlay stays until it is closed.
    void Detach();

protected:
    void Update() override;

private:
    void refresh();

    Setup setup;
    float remaining = 0;
    float openFor = 0;
    bool rewardEarned = false;
    bool left = false;
    bool closed = false;
    GameObject* countdown = nullptr;
    Image* countdownPill = nullptr;
    Text* countdownText = nullptr;
    Text* statusText = nullptr;
    GameObject* closeButton = nullptr;
};

} // namespace vorlix
