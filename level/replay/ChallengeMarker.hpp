#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace vorlix {

class BlockManager;
class MeshRenderer;

/// Where a challenger's tower ended, beside the player's as it climbs: a light plate at the
/// height of the challenger's top, which comes down with the tower at every landing until the
/// player's top passes it. On the level's object, beside the BlockManager.
class ChallengeMarker : public Component {
public:
    /// The challenger's blocks; 0 shows nothing.
    void SetTarget(int blocks);
    int Target() const { return target; }
    /// Whether the plate shows now, and its world centre.
    bool IsShown() const;
    Vector3 Centre() const;

protected:
    void LateUpdate() override;

private:
    BlockManager* blockManager = nullptr;
    Ref<GameObject> ghost;
    MeshRenderer* mesh = nullptr;
    int target = 0;
};

} // namespace vorlix
