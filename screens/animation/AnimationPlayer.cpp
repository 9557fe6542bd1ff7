/*
 * Forwards named parameters to the Animator and, for bool parameters with a duration, starts a
 * timer run that reports the end through AnimationEvents. The public methods look for companions
 * first, so they also work before Awake. Without an Animator the setters change no parameter and
 * GetParameter answers false.
 */
#include "screens/animation/AnimationPlayer.hpp"

#include "core/events/AnimationEvents.hpp"
#include "core/timer/Timer.hpp"
#include "engine/animation/Animator.hpp"

namespace vorlix {

void AnimationPlayer::Awake() { lookUpCompanions(); }

void AnimationPlayer::lookUpCompanions() {
    // A companion once found is kept; only missing ones are looked up again.
    if (!animator) animator = GetComponent<Animator>();
    if (!timer) timer = GetComponent<Timer>();
    if (!eventCenter) eventCenter = &AnimationEvents::Of(GetEngine());
}

void AnimationPlayer::Play(const std::string& clip, bool /*isDelayed*/) {
    lookUpCompanions();
    if (animator) animator->Play(clip);
}

void AnimationPlayer::SetParameter(const std::string& param, const std::string& endedEvent, bool value,
                                   bool isResetOnComplete) {
    lookUpCompanions();
    if (animator) animator->SetBool(param, value);

    const int duration = getDurationOfAnimation(param);
    // Stopping here also skips the reset, so the parameter keeps its value even when
    // isResetOnComplete is true.
    if (duration == 0 || endedEvent.empty() || !timer) return;

    // Each run keeps its own copy of the call's arguments, so runs that overlap each end
    // with their own reset and event.
    timer->StartTimer(duration, [this, param, endedEvent, value, isResetOnComplete] {
        // The reset comes before the event, so listeners already see the parameter switched back.
        if (isResetOnComplete && animator) animator->SetBool(param, !value);
        eventCenter->TriggerAnimationCompleted(endedEvent);
    });
}

void AnimationPlayer::SetParameter(const std::string& param, int value) {
    lookUpCompanions();
    if (animator) animator->SetInteger(param, value);
}

void AnimationPlayer::SetParameter(const std::string& param, float value) {
    lookUpCompanions();
    if (animator) animator->SetFloat(param, value);
}

bool AnimationPlayer::GetParameter(const std::string& param) {
    lookUpCompanions();
    return animator ? animator->GetBool(param) : false;
}

int AnimationPlayer::getDurationOfAnimation(const std::string& type) const {
    if (type == IS_ENTER_SCREEN) return ENTER_SCREEN_DURATION;
    if (type == IS_EXIT_SCREEN) return EXIT_SCREEN_DURATION;
    if (type == IS_EXCITED) return EXCITED_DURATION;
    if (type == IS_CURRENT_PLAYER) return START_END_TURN_DURATION;
    return 0;
}

} // namespace vorlix
