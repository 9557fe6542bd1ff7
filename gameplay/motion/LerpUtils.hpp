#pragma once

#include "platform/scene/Component.hpp"

namespace vorlix {

/// Moves or rescales another object linearly over a time, one write per frame, ending with
/// the exact end value. Routines belong to this component and stop with it.
class LerpUtils : public Component {
public:
    void MoveToPosition(Transform& target, Vector3 destination, float duration);
    void SizeToScale(Transform& target, Vector3 scale, float duration);

private:
    Routine lerpPosition(Ref<GameObject> target, Vector3 destination, float duration);
    Routine lerpScale(Ref<GameObject> target, Vector3 scale, float duration);
};

} // namespace vorlix
