/*
 * Scales the tiling of two material slots by the ratio of the current world scale to the one
 * recorded in Start. Update compares scales frame by frame and recomputes the tiling only when the
 * change reaches the threshold.
 */
#include "gameplay/scenery/TextureTilingController.hpp"

#include "engine/render/MeshRenderer.hpp"

#include <glm/geometric.hpp>

namespace vorlix {

void TextureTilingController::Start() {
    auto* own = GetComponent<MeshRenderer>();
    // Slot 2 is the higher of the two used, so this test covers slot 1 as well.
    if (own && own->Materials.size() > X_SLOT) renderer = own;
    startScale = transform().LossyScale();
    prevScale = startScale;
    updateTiling();
}

void TextureTilingController::Update() {
    const Vector3 scale = transform().LossyScale();
    const Vector3 change = scale - prevScale;
    if (glm::dot(change, change) >= SCALE_EPSILON_SQUARED) updateTiling();
    prevScale = scale;
}

Material* TextureTilingController::slot(std::size_t index) const {
    if (!renderer || renderer->Materials.size() <= index) return nullptr;
    return &renderer->Materials[index];
}

void TextureTilingController::updateTiling() {
    Material* xMaterial = slot(X_SLOT);
    Material* yMaterial = slot(Y_SLOT);
    if (!xMaterial || !yMaterial) return;
    const Vector3 s = transform().LossyScale();
    // If x grows from 2 to 3 the ratio is 1.5, and a starting tiling of (4, 1) becomes (6, 1.5).
    updateTextureScale(*xMaterial, s.x / startScale.x, XStartScale.x, XStartScale.y);
    updateTextureScale(*yMaterial, s.y / startScale.y, YStartScale.x, YStartScale.y);
}

void TextureTilingController::updateTextureScale(Material& material, float diff, float xScale, float yScale) {
    if (diff == 1.0f) return;
    material.textureScale = Vector2(xScale * diff, yScale * diff);
}

} // namespace vorlix
