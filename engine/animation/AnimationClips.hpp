#pragma once

#include "engine/animation/Animator.hpp"

namespace vorlix {

/// Ready-made clips for the Animator: functions of the time since the state began.
class AnimationClips {
public:
    /// Breathes the object's scale between 1 and 1 + `amount` times its rest scale, `period`
    /// seconds a breath; at time 0 the object is at rest (so a bool state returns to rest).
    static Animator::Clip Pulse(float amount = 0.08f, float period = 0.9f);
    /// Fades a CanvasGroup on the object from `from` to `to` over `seconds`, then holds.
    static Animator::Clip Fade(float from, float to, float seconds);
    /// Grows the object from `fromScale` of its rest scale to its rest scale over `seconds`
    /// with a small overshoot (a title that pops in).
    static Animator::Clip PopIn(float fromScale, float seconds);
    /// One quick swell of the scale to 1 + `amount` times its rest scale and back, over
    /// `seconds`, then rest (an answer to a tap).
    static Animator::Clip Bounce(float amount, float seconds);
    /// Rises `distance` reference units from the object's rest place while a CanvasGroup on
    /// it fades from 1 to 0 over `seconds`, then stays hidden (a "+3" that floats away).
    static Animator::Clip RiseAndFade(float distance, float seconds);
};

} // namespace vorlix
