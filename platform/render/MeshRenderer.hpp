#pragma once

#include "platform/render/Material.hpp"
#include "platform/scene/ActiveList.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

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
    /// Material slots by face group, used instead of `material` when it holds three or more:
    /// slot 0 the top and bottom faces, slot 1 the two faces across x (spanning y and z),
    /// slot 2 the two faces across z (spanning x and y). Empty: `material` covers every face.
    std::vector<Material> Materials;
    static constexpr size_t FACE_GROUPS = 3;

    /// The mesh's world-space bounds (through the object's scale and rotation).
    Bounds GetBounds() const;
    /// The smallest axis-aligned box around a local box (centre, size) mapped by the local-to-world matrix `m`.
    static Bounds WorldBounds(const Matrix4& m, const Vector3& center, const Vector3& size);
    /// The mesh's local-space bounds (Size and Center).
    Bounds GetLocalBounds() const { return {Center, Size}; }

    /// What the renderer derived from the transform, Size and Center when they were as recorded
    /// here; it is kept until one of them changes, so a still box costs a comparison a frame.
    struct DrawCache {
        std::uint64_t worldVersion = ~std::uint64_t{0};
        Vector3 size{0, 0, 0};
        Vector3 center{0, 0, 0};
        Matrix4 model{1.0f};
        Vector3 boxSize{0, 0, 0};
        Bounds bounds;
    };
    mutable DrawCache drawCache;

protected:
    /// Lists it with the engine's active MeshRenderers while it is active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<MeshRenderer>;
    size_t activeSlot = 0;
};

} // namespace vorlix
