/*
 * Sizes a sprite in the world from its pixels, and keeps the component in the engine's active list
 * between OnEnable and OnDisable.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/scene/Engine.hpp"

#include <cmath>

namespace vorlix {

Vector3 SpriteRenderer::SpriteSize() const {
    if (!Sprite || PixelsPerUnit <= 0) return {0, 0, 0};
    return {Sprite->Width() / PixelsPerUnit, Sprite->Height() / PixelsPerUnit, 0};
}

void SpriteRenderer::OnEnable() { GetEngine().Active<SpriteRenderer>().Add(*this); }

void SpriteRenderer::OnDisable() { GetEngine().Active<SpriteRenderer>().Remove(*this); }

Bounds SpriteRenderer::GetBounds() const {
    const Matrix4 m = transform().LocalToWorldMatrix();
    const Vector3 h = SpriteSize() * 0.5f;
    const Vector3 c(m * Vector4(0, 0, 0, 1));
    Vector3 e(0);
    // Half extents add the absolute x and y columns: a 2 by 1 sprite turned 45 degrees about z
    // reaches 0.707 * (1 + 0.5) = 1.06 each way.
    for (int axis = 0; axis < 3; ++axis) e[axis] = std::fabs(m[0][axis]) * h.x + std::fabs(m[1][axis]) * h.y;
    return {c, e * 2.0f};
}

} // namespace vorlix
