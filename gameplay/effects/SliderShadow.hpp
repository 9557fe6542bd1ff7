#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

class BlockManager;
class MeshRenderer;

/// A soft contact shadow of the sliding block on the top of the tower, so the eye can tell
/// how far it overlaps the top before the tap: a dark, soft-edged patch around the block's
/// footprint, kept to the top face (the light falls steeply, so it lies all round the block,
/// a little further the way the light falls).
class SliderShadow : public Component {
public:
    /// Where the shadow's object lives (the level's world); set by the scene setup.
    GameObject* World = nullptr;
    /// The way the light travels (only its horizontal part is used).
    Vector3 LightDirection{0, -1, 0};

    /// How far the shadow reaches past the block's edges (the shadow shader fades it out over
    /// that much), and how far the light pushes it.
    static constexpr float SOFTNESS = 24.0f;
    static constexpr float LIGHT_SHIFT = 3.0f;
    static constexpr float DARKNESS = 0.55f;

    /// Whether a shadow shows now, and where it lies (world centre and size on the top face).
    bool IsShown() const;
    Vector3 Centre() const;
    Vector3 Size() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    BlockManager* blockManager = nullptr;
    GameObject* shadow = nullptr;
    MeshRenderer* mesh = nullptr;
};

} // namespace vorlix
