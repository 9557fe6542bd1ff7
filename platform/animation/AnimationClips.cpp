/*
 * Builds animation clips as functions of the time since their start, so a skipped frame does not
 * alter where they end up. The two scaling clips keep their rest scale behind a shared pointer, so
 * copies of one clip use the same value, taken from the first object it ran on.
 */
#include "platform/animation/AnimationClips.hpp"

#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace vorlix {

namespace {
// The rest scale is taken the first time a clip runs, so that it breathes around what the
// scene setup gave the object.
struct RestScale {
    bool taken = false;
    Vector3 scale{1, 1, 1};
    const Vector3& Get(Animator& a) {
        if (!taken) {
            scale = a.transform().LocalScale();
            taken = true;
        }
        return scale;
    }
};
} // namespace

Animator::Clip AnimationClips::Pulse(float amount, float period) {
    auto rest = std::make_shared<RestScale>();
    return [rest, amount, period](Animator& a, float t) {
        const Vector3& base = rest->Get(a);
        const float phase = period > 0 ? t / period : 0;
        // The factor runs from 1 up to 1 + amount at half the period and back: an amount of 0.1
        // peaks at 1.1. A period of zero holds the rest scale.
        const float k = 1 + amount * 0.5f * (1 - std::cos(phase * 2 * std::numbers::pi_v<float>));
        a.transform().SetLocalScale(base * k);
    };
}

Animator::Clip AnimationClips::Fade(float from, float to, float seconds) {
    return [from, to, seconds](Animator& a, float t) {
        auto* group = a.GetComponent<CanvasGroup>();
        if (!group) return;
        // A duration of zero jumps straight to the end value.
        const float u = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
        group->Alpha = from + (to - from) * u;
    };
}

Animator::Clip AnimationClips::PopIn(float fromScale, float seconds) {
    auto rest = std::make_shared<RestScale>();
    return [rest, fromScale, seconds](Animator& a, float t) {
        const Vector3& base = rest->Get(a);
        const float u = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
        // Ease out with a little overshoot (back easing).
        constexpr float OVERSHOOT = 1.70158f;
        const float v = u - 1;
        // Zero at the start and 1 at the end, but above 1 on the way: halfway it is about 1.088,
        // so a fromScale of 0.5 gives about 1.044 times the rest scale.
        const float eased = 1 + (OVERSHOOT + 1) * v * v * v + OVERSHOOT * v * v;
        a.transform().SetLocalScale(base * (fromScale + (1 - fromScale) * eased));
    };
}

} // namespace vorlix
