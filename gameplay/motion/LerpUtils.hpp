#pragma once

#include "engine/scene/Component.hpp"

#include <functional>

namespace vorlix {

/// Moves or rescales another object linearly over a time, one write per frame, ending with
/// the exact end value. Routines belong to this component and stop with it.
class LerpUtils : public Component {
public:
    void MoveToPosition(Transform& target, Vector3 destination, float duration);
    /// `onScaled`, when given, runs after each write of the scale, the last one included.
    void SizeToScale(Transform& target, Vector3 scale, float duration, std::function<void()> onScaled = nullptr);

private:
    Routine lerpPosition(Ref<GameObject> target, Vector3 destination, float duration);
    Routine lerpScale(Ref<GameObject> target, Vector3 scale, float duration, std::function<void()> onScaled);
};

} // namespace vorlix
