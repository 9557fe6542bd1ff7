#pragma once

#include "core/scenes/VorlixScene.hpp"

namespace vorlix {

class Timer;

/// Base of the screens that exist only to show a full-screen advert: gives up waiting for the
/// advert after AD_LOAD_TIMEOUT seconds.
class AdScene : public VorlixScene {
public:
    /// Seconds (not milliseconds) before a screen gives up waiting for its advert; the level's
    /// continue offer waits as long.
    static constexpr int AD_LOAD_TIMEOUT = 1000;
    /// Seconds over which the level's music gives way to an advert, which brings its own sound.
    static constexpr float ADVERT_MUSIC_FADE = 0.5f;

protected:
    /// Takes the bus, finds the Timer on this object and starts the time-out. Never cancelled.
    void Start() override;
    /// The advert did not come in time: raises OnAdError.
    virtual void onAdLoadTimeout();

    Timer* timer = nullptr;
};

} // namespace vorlix
