/*
 * Builds clips as closures that compute the pose from the time alone, so a clip can be restarted,
 * skipped ahead or held without drift. Those that move or scale the object first record its rest
 * value in shared state, and later frames are worked out from that value instead of the current
 * one. Copies of one clip share this state, so each Animator needs a clip of its own.
 */
#include "engine/animation/AnimationClips.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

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
        // Runs from 1 at rest to 1 + amount at half a period: with 0.08 and 0.9, the scale is 1.08
        // times rest at 0.45 seconds.
        const float k = 1 + amount * 0.5f * (1 - std::cos(phase * 2 * std::numbers::pi_v<float>));
        a.transform().SetLocalScale(base * k);
    };
}

Animator::Clip AnimationClips::Fade(float from, float to, float seconds) {
    return [from, to, seconds](Animator& a, float t) {
        auto* group = a.GetComponent<CanvasGroup>();
        if (!group) return;
        // A length of 0 or less jumps straight to the end value, which also avoids dividing by 0.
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
        // Gives 0 at u = 0 and 1 at u = 1, but about 1.09 at u = 0.5, so the object grows past its
        // rest size before settling.
        const float eased = 1 + (OVERSHOOT + 1) * v * v * v + OVERSHOOT * v * v;
        a.transform().SetLocalScale(base * (fromScale + (1 - fromScale) * eased));
    };
}

Animator::Clip AnimationClips::Bounce(float amount, float seconds) {
    auto rest = std::make_shared<RestScale>();
    return [rest, amount, seconds](Animator& a, float t) {
        const Vector3& base = rest->Get(a);
        const float u = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
        a.transform().SetLocalScale(base * (1 + amount * std::sin(u * std::numbers::pi_v<float>)));
    };
}

Animator::Clip AnimationClips::RiseAndFade(float distance, float seconds) {
    struct Rest {
        bool taken = false;
        Vector2 position{0, 0};
    };
    auto rest = std::make_shared<Rest>();
    return [rest, distance, seconds](Animator& a, float t) {
        auto* rect = a.GetComponent<RectTransform>();
        if (rect && !rest->taken) {
            rest->position = rect->AnchoredPosition;
            rest->taken = true;
        }
        const float u = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
        // Rises fast and slows down: halfway through the time it has covered 75% of the distance.
        const float eased = 1 - (1 - u) * (1 - u);
        if (rect) rect->AnchoredPosition = rest->position + Vector2(0, distance * eased);
        // Fully there for the first third, then gone by the end.
        if (auto* group = a.GetComponent<CanvasGroup>()) group->Alpha = std::clamp(1.5f * (1 - u), 0.0f, 1.0f);
    };
}

} // namespace vorlix
