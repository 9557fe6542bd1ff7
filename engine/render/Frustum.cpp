#include "engine/render/Frustum.hpp"

#include <algorithm>
#include <cmath>

namespace vorlix {

Frustum Frustum::FromMatrix(const Matrix4& m) {
    // Rows of the matrix combined pairwise give the planes (a point is inside when
    // -w <= x, y, z <= w in clip space).
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    f.planes[0] = row3 + row0;
    f.planes[1] = row3 - row0;
    f.planes[2] = row3 + row1;
    f.planes[3] = row3 - row1;
    f.planes[4] = row3 + row2;
    f.planes[5] = row3 - row2;
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    const Vector3 lo = box.Min();
    const Vector3 hi = box.Max();
    for (const Vector4& p : planes) {
        // The corner furthest along the plane's normal.
        const Vector3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
    }
    return true;
}

bool Frustum::HeightRange(const Matrix4& m, float& low, float& high) {
    // The volume is the hull of its eight corners: nothing inside it lies above or below them.
    const Matrix4 toWorld = glm::inverse(m);
    low = INFINITY;
    high = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector4 clip((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f, 1.0f);
        const Vector4 world = toWorld * clip;
        if (!(world.w > 0) || !std::isfinite(world.y / world.w)) return false;
        const float y = world.y / world.w;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return true;
}

} // namespace vorlix
