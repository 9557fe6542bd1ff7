#include "platform/render/MeshRenderer.hpp"

#include "platform/scene/Engine.hpp"

#include <cmath>

namespace vorlix {

// The centre maps as a point, the half size through the absolute values of the linear part.
Bounds MeshRenderer::WorldBounds(const Matrix4& m, const Vector3& center, const Vector3& size) {
    const Vector3 c(m * Vector4(center, 1.0f));
    const Vector3 h = size * 0.5f;
    Vector3 e(0);
    for (int axis = 0; axis < 3; ++axis) {
        e[axis] = std::fabs(m[0][axis]) * h.x + std::fabs(m[1][axis]) * h.y + std::fabs(m[2][axis]) * h.z;
    }
    return {c, e * 2.0f};
}

void MeshRenderer::OnEnable() { GetEngine().Active<MeshRenderer>().Add(*this); }

void MeshRenderer::OnDisable() { GetEngine().Active<MeshRenderer>().Remove(*this); }

Bounds MeshRenderer::GetBounds() const { return WorldBounds(transform().LocalToWorldMatrix(), Center, Size); }

} // namespace vorlix
