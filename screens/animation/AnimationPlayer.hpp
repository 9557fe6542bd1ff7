#pragma once

#include "engine/scene/Component.hpp"

#include <string>

namespace vorlix {

class Animator;
struct AnimationEvents;
class Timer;

/// Drives the Animator on its own object through named parameters. For the few timed
/// parameters it also reports the end of the animation on the event bus and can switch the
/// parameter back by itself; every other parameter stays as set.
class AnimationPlayer : public Component {
public:
    /// Makes a button pulse to draw the player's attention; no duration.
    inline static const std::string BUTTON_PROMPT_PARAM = "IsPulsing";
    inline static const std::string IS_ENTER_SCREEN = "isEnterScreen";
    /// Durations are ticks of Timer::StartTimer (0.1 s each), whatever the clips last.
    static constexpr int ENTER_SCREEN_DURATION = 10;
    inline static const std::string IS_EXIT_SCREEN = "isExitScreen";
    static constexpr int EXIT_SCREEN_DURATION = 10;
    inline static const std::string IS_CURRENT_PLAYER = "isCurrentPlayer";
    static constexpr int START_END_TURN_DURATION = 2;
    inline static const std::string IS_EXCITED = "isExcited";
    static constexpr int EXCITED_DURATION = 5;

    /// Switches the controller to the state `clip` at once; `isDelayed` has no effect.
    void Play(const std::string& clip, bool isDelayed);
    /// Sets a bool parameter. For a timed parameter with a non-empty `endedEvent`, raises
    /// OnAnimationCompleted(endedEvent) when its duration has passed, after setting the
    /// parameter back to !value when `isResetOnComplete`. Runs started earlier are not cancelled.
    void SetParameter(const std::string& param, const std::string& endedEvent, bool value, bool isResetOnComplete);
    void SetParameter(const std::string& param, int value);
    void SetParameter(const std::string& param, float value);
    bool GetParameter(const std::string& param);

protected:
    void Awake() override;

private:
    /// Timer ticks for a parameter name (compared exactly), 0 for a name without a duration.
    int getDurationOfAnimation(const std::string& type) const;
    // Components added to the object after this one was created are still found.
    void lookUpCompanions();

    Animator* animator = nullptr;
    Timer* timer = nullptr;
    AnimationEvents* eventCenter = nullptr;
};

} // namespace vorlix
