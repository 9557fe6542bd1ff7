#pragma once

#include "engine/pictures/Picture.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace vorlix {

/// A picture drawn in the 3D world on the object's x-y plane, PixelsPerUnit pixels per world unit.
class SpriteRenderer : public Component {
public:
    PicturePtr Sprite;
    Color color = Color::White();
    float PixelsPerUnit = 100;
    int SortingOrder = 0;

    /// Size of the sprite in local units, before the object's scale (zero without a sprite).
    Vector3 SpriteSize() const;
    Bounds GetBounds() const;

protected:
    /// Lists it with the engine's active SpriteRenderers while it is active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<SpriteRenderer>;
    size_t activeSlot = 0;
};

/// Particle effect settings; the game only ever sets the start colour of what it emits.
class ParticleSystem : public Component {
public:
    Color StartColor = Color::White();
};

} // namespace vorlix
