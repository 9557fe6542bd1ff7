#pragma once

#include "engine/scene/Component.hpp"

#include <cstddef>

namespace vorlix {

class MeshRenderer;
struct Material;

/// Keeps the texture tiling of two of its object's materials in proportion to the object's
/// world scale, so that resizing the object does not stretch its textures: the material of
/// slot 2 (the faces spanning x and y) follows the x scale, that of slot 1 (the faces spanning
/// y and z) the y scale. The materials are the slots of the object's MeshRenderer, its own
/// instances; a renderer with fewer than three slots is left alone.
class TextureTilingController : public Component {
public:
    /// Tiling of the x material at the starting scale.
    Vector2 XStartScale{0, 0};
    /// Tiling of the y material at the starting scale.
    Vector2 YStartScale{0, 0};

protected:
    void Start() override;
    void Update() override;

private:
    void updateTiling();
    static void updateTextureScale(Material& material, float diff, float xScale, float yScale);
    // A slot of the renderer, looked up on use: the slot list may be reallocated.
    Material* slot(std::size_t index) const;

    // Squared length below which two scales count as equal.
    static constexpr float SCALE_EPSILON_SQUARED = 1e-10f;

    static constexpr std::size_t X_SLOT = 2;
    static constexpr std::size_t Y_SLOT = 1;

    MeshRenderer* renderer = nullptr; // null: no materials were taken
    Vector3 startScale{1, 1, 1};
    Vector3 prevScale{1, 1, 1};
};

} // namespace vorlix
