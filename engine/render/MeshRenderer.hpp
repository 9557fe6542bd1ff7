#pragma once

#include "engine/render/Material.hpp"
#include "engine/scene/ActiveList.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Watched.hpp"

#include <vector>

namespace vorlix {

/// Axis-aligned bounds in world space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};
    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
};

class MeshColumn;

/// Draws a box mesh (unit cube scaled by `Size`, centred on the object) with its own material.
class MeshRenderer : public Component, private ChangeWatcher {
    // Told of a new Size or Center: the mesh itself, which files itself again by height.
    ChangeWatcher* boxWatcher = this;

public:
    /// Mesh size in local units before the object's scale (a block: 200 x 21 x 200).
    Watched<Vector3> Size{&boxWatcher, {1, 1, 1}};
    Watched<Vector3> Center{&boxWatcher, {0, 0, 0}};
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
    /// The draw cache, derived again if the transform, Size or Center changed since.
    const DrawCache& RefreshDrawCache() const;
    bool DrawCacheStale() const;

protected:
    /// Lists it with the engine's active MeshRenderers while it is active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ActiveList<MeshRenderer>;
    friend class MeshColumn;
    void Changed() override;
    /// Becomes the transform's draw watcher; false when another mesh of the object is already.
    bool WatchTransform();
    /// False when it was not the transform's draw watcher.
    bool UnwatchTransform();

    size_t activeSlot = 0;
    static constexpr std::int64_t TALL_SHELF = INT64_MIN;
    MeshColumn* column = nullptr;
    std::int64_t columnShelf = TALL_SHELF;
    size_t columnSlot = 0;
    bool columnShelved = false;
    bool columnMoved = false;
};

} // namespace vorlix
