#pragma once

#include "engine/render/MeshRenderer.hpp"

namespace vorlix {

/// The six planes of a camera's view volume, for skipping what cannot be seen.
class Frustum {
public:
    /// From a projection times view matrix (clip space -w..w on every axis).
    static Frustum FromMatrix(const Matrix4& m);
    /// False only when the box lies wholly outside one of the planes.
    bool Intersects(const Bounds& box) const;
    /// The lowest and highest world y the view volume of `m` reaches (its corners' extremes);
    /// false when the volume has no finite corners to bound it.
    static bool HeightRange(const Matrix4& m, float& low, float& high);

private:
    Vector4 planes[6];
};

} // namespace vorlix
