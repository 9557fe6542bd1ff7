#pragma once

#include "engine/scene/Math.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace vorlix {

class MeshRenderer;
class Frustum;

/// The engine's active meshes filed by the height of their world bounds, so that a camera finds
/// what it may see by its own height range instead of walking every block of a tall tower. A
/// mesh is filed again only when it says it moved (its transform or its box changed), so a still
/// tower costs nothing a frame.
class MeshColumn {
public:
    /// World units per shelf; a mesh stands on the shelf of its lowest point.
    static constexpr float SHELF_HEIGHT = 128.0f;
    /// A mesh taller than this many shelves (the ground, a plinth) is looked at every frame.
    static constexpr int TALLEST_SHELVED = 4;

    void Add(MeshRenderer& mesh);
    void Remove(MeshRenderer& mesh);
    /// The mesh's world bounds may have changed: filed again before the next lookup.
    void Moved(MeshRenderer& mesh);

    /// Brings the moved meshes' draw caches up to date and appends to `out` every mesh whose
    /// world bounds reach into `lowY`..`highY`, each once, in no particular order.
    void Find(float lowY, float highY, std::vector<const MeshRenderer*>& out);
    /// Every mesh filed, for a camera whose height range is unbounded.
    void FindAll(std::vector<const MeshRenderer*>& out);

    size_t Count() const { return count; }

private:
    void unfile(MeshRenderer& mesh);
    void file(MeshRenderer& mesh);
    void flushMoved();
    std::vector<MeshRenderer*>& listOf(const MeshRenderer& mesh);

    std::map<std::int64_t, std::vector<MeshRenderer*>> shelves;
    std::vector<MeshRenderer*> tall;
    std::vector<MeshRenderer*> moved;
    // Meshes that share their object with another mesh: its transform tells only one of them,
    // so these compare their transform's version every lookup.
    std::vector<MeshRenderer*> unwatched;
    size_t count = 0;
};

} // namespace vorlix
