#pragma once

#include "platform/render/Material.hpp"
#include "platform/scene/Component.hpp"

namespace vorlix {

/// Axis-aligned bounds in world space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};
    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
};

/// Draws a box mesh (unit cube scaled by `Size`, centred on the object) with its own material.
class MeshRenderer : public Component {
public:
    /// Mesh size in local units before the object's scale (a block: 200 x 21 x 200).
    Vector3 Size{1, 1, 1};
    Vector3 Center{0, 0, 0};
    /// The object's own material instance; changing it affects this object only.
    Material material;

    /// The mesh's world-space bounds (through the object's scale and rotation).
    Bounds GetBounds() const;
    /// The mesh's local-space bounds (Size and Center).
    Bounds GetLocalBounds() const { return {Center, Size}; }
};

} // namespace vorlix
