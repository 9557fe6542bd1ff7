#pragma once

#include "core/scenes/VorlixScene.hpp"
#include "engine/scene/Routine.hpp"

#include <memory>
#include <vector>

namespace vorlix {

class Picture;
class Timer;

/// The first screen: waits SPLASH_SCENE_DURATION seconds, has the screen faded to black and
/// then tells the game controller that the splash is over (OnSplashCompleted).
class SplashScene : public VorlixScene {
public:
    static constexpr int SPLASH_SCENE_DURATION = 2;

    void OnFadeToBackCompleted();

protected:
    void Start() override;

private:
    void onCountDownCompleted();
    Routine decodeTitleAhead();

    // The title's backdrop, decoded during the wait and held until the title takes it.
    std::vector<std::shared_ptr<Picture>> ahead;
};

} // namespace vorlix
