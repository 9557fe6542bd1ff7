/*
 * Runs timed linear moves and rescales as coroutines, one interpolated write per frame. The public
 * calls start a routine; the routine itself reads the start value, so the motion sets out from
 * wherever the object is then.
 */
#include "gameplay/motion/LerpUtils.hpp"

#include "engine/scene/Engine.hpp"

#include <algorithm>

namespace vorlix {

void LerpUtils::MoveToPosition(Transform& target, Vector3 destination, float duration) {
    StartRoutine(lerpPosition(&target.gameObject(), destination, duration));
}

void LerpUtils::SizeToScale(Transform& target, Vector3 scale, float duration, std::function<void()> onScaled) {
    StartRoutine(lerpScale(&target.gameObject(), scale, duration, std::move(onScaled)));
}

Routine LerpUtils::lerpPosition(Ref<GameObject> target, Vector3 destination, float duration) {
    float time = 0;
    const Vector3 startPosition = target->transform().Position();
    while (time < duration) {
        const float t = std::clamp(time / duration, 0.0f, 1.0f);
        target->transform().SetPosition(Lerp(startPosition, destination, t));
        time += GetEngine().DeltaTime();
        co_await NextFrame{};
        // The object may be destroyed while the routine is suspended, so the reference is tested
        // after each resume, before it is used again.
        if (!target) co_return;
    }
    // The loop stops short of t = 1: with duration 0.2 and frames of 0.1 it writes t = 0 and 0.5,
    // and this line supplies the end. A zero duration comes straight here.
    target->transform().SetPosition(destination);
}

Routine LerpUtils::lerpScale(Ref<GameObject> target, Vector3 scale, float duration, std::function<void()> onScaled) {
    float time = 0;
    const Vector3 startScale = target->transform().LocalScale();
    while (time < duration) {
        const float t = std::clamp(time / duration, 0.0f, 1.0f);
        target->transform().SetLocalScale(Lerp(startScale, scale, t));
        if (onScaled) onScaled();
        time += GetEngine().DeltaTime();
        co_await NextFrame{};
        if (!target) co_return;
    }
    target->transform().SetLocalScale(scale);
    if (onScaled) onScaled();
}

} // namespace vorlix
