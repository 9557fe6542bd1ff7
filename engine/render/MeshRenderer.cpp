/*
 * Keeps a box mesh listed for drawing and derives its world-space shape from its transform, Size
 * and Center. Enabling adds it to the engine's active list and to the MeshColumn service, and
 * later changes of the box are passed on while it has a column. RefreshDrawCache derives the
 * matrix, edge lengths and bounds again once DrawCacheStale finds that a recorded input differs.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/render/internal/MeshColumn.hpp"
#include "engine/scene/Engine.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace vorlix {

// The centre maps as a point, the half size through the absolute values of the linear part.
Bounds MeshRenderer::WorldBounds(const Matrix4& m, const Vector3& center, const Vector3& size) {
    const Vector3 c(m * Vector4(center, 1.0f));
    const Vector3 h = size * 0.5f;
    Vector3 e(0);
    for (int axis = 0; axis < 3; ++axis) {
        // A cube of side 2 turned 45 degrees about y gets 0.707 + 0.707 = 1.414 for e.x, so its
        // bounds are 2.83 wide.
        e[axis] = std::fabs(m[0][axis]) * h.x + std::fabs(m[1][axis]) * h.y + std::fabs(m[2][axis]) * h.z;
    }
    return {c, e * 2.0f};
}

void MeshRenderer::OnEnable() {
    GetEngine().Active<MeshRenderer>().Add(*this);
    GetEngine().Service<MeshColumn>().Add(*this);
}

void MeshRenderer::OnDisable() {
    GetEngine().Active<MeshRenderer>().Remove(*this);
    if (column) column->Remove(*this);
}

void MeshRenderer::Changed() {
    if (column) column->Moved(*this);
}

bool MeshRenderer::WatchTransform() {
    Transform& xf = transform();
    // A transform has room for one draw watcher, so the first mesh keeps the place until it
    // unwatches.
    if (xf.drawWatcher && xf.drawWatcher != this) return false;
    xf.drawWatcher = this;
    return true;
}

bool MeshRenderer::UnwatchTransform() {
    Transform& xf = transform();
    if (xf.drawWatcher != this) return false;
    xf.drawWatcher = nullptr;
    return true;
}

bool MeshRenderer::DrawCacheStale() const {
    const DrawCache& c = drawCache;
    return transform().WorldVersion() != c.worldVersion || Size != c.size || Center != c.center;
}

const MeshRenderer::DrawCache& MeshRenderer::RefreshDrawCache() const {
    if (!DrawCacheStale()) return drawCache;
    DrawCache& c = drawCache;
    const Transform& xf = transform();
    const Matrix4& world = xf.LocalToWorldMatrix();
    const Vector3 size = Size;
    c.worldVersion = xf.WorldVersion();
    c.size = size;
    c.center = Center;
    c.bounds = WorldBounds(world, c.center, size);
    c.model = glm::scale(glm::translate(world, c.center), size);
    // Edge lengths in world units: the length of a matrix column is that axis's scale, and a
    // negative size must not give a negative length.
    c.boxSize = {glm::length(Vector3(world[0])) * std::fabs(size.x), glm::length(Vector3(world[1])) * std::fabs(size.y),
                 glm::length(Vector3(world[2])) * std::fabs(size.z)};
    return c;
}

Bounds MeshRenderer::GetBounds() const { return WorldBounds(transform().LocalToWorldMatrix(), Center, Size); }

} // namespace vorlix
