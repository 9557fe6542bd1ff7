/*
 * Sorts meshes into shelves by the bottom of their world bounds, so a height query reads just the
 * shelves it can touch. Add, Moved and flushMoved form a queue: a mesh is marked once, and both
 * lookups refile the marked ones before they read. Each filed mesh stores its shelf and slot,
 * which lets unfile take it out without a search. Meshes that are too tall, too far out or without
 * a finite bottom go to a separate list.
 */
#include "engine/render/internal/MeshColumn.hpp"

#include "engine/render/MeshRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace vorlix {

namespace {

// Far beyond any tower, and well inside what a shelf number holds.
constexpr float FARTHEST_SHELVED = 1e12f;

// floor keeps heights below zero in order: 130 gives shelf 1 and -1 gives shelf -1, where a plain
// cast would give 0.
std::int64_t shelfOf(float y) { return static_cast<std::int64_t>(std::floor(y / MeshColumn::SHELF_HEIGHT)); }

void eraseFrom(std::vector<MeshRenderer*>& list, MeshRenderer* mesh) {
    const auto found = std::find(list.begin(), list.end(), mesh);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
}

} // namespace

void MeshColumn::Add(MeshRenderer& mesh) {
    if (mesh.column == this) return;
    mesh.column = this;
    mesh.columnShelved = false;
    mesh.columnMoved = false;
    ++count;
    if (!mesh.WatchTransform()) unwatched.push_back(&mesh);
    // A new mesh counts as moved, so its bounds are first read at the next lookup.
    Moved(mesh);
}

void MeshColumn::Remove(MeshRenderer& mesh) {
    if (mesh.column != this) return;
    unfile(mesh);
    // The queued pointer must go too, or flushMoved would file a removed mesh again.
    if (mesh.columnMoved) eraseFrom(moved, &mesh);
    if (!mesh.UnwatchTransform()) eraseFrom(unwatched, &mesh);
    mesh.column = nullptr;
    mesh.columnMoved = false;
    --count;
}

// The flag keeps a mesh that moves many times between lookups in the queue once.
void MeshColumn::Moved(MeshRenderer& mesh) {
    if (mesh.column != this || mesh.columnMoved) return;
    mesh.columnMoved = true;
    moved.push_back(&mesh);
}

std::vector<MeshRenderer*>& MeshColumn::listOf(const MeshRenderer& mesh) {
    return mesh.columnShelf == MeshRenderer::TALL_SHELF ? tall : shelves[mesh.columnShelf];
}

void MeshColumn::unfile(MeshRenderer& mesh) {
    if (!mesh.columnShelved) return;
    std::vector<MeshRenderer*>& list = listOf(mesh);
    const size_t slot = mesh.columnSlot;
    if (slot < list.size() && list[slot] == &mesh) {
        list[slot] = list.back();
        // The last mesh takes the gap and must learn its new slot, or its own unfile would miss
        // it.
        list[slot]->columnSlot = slot;
        list.pop_back();
    }
    // An empty shelf is kept: a shelf emptied by a falling piece is soon used again.
    mesh.columnShelved = false;
}

void MeshColumn::file(MeshRenderer& mesh) {
    const Bounds& b = mesh.RefreshDrawCache().bounds;
    const float low = b.center.y - b.size.y * 0.5f;
    // A NaN or huge height has no usable shelf number, and a box over 512 units would break the
    // reach that Find counts on.
    const bool shelvable = std::isfinite(low) && std::fabs(low) < FARTHEST_SHELVED &&
                           b.size.y <= SHELF_HEIGHT * static_cast<float>(TALLEST_SHELVED);
    mesh.columnShelf = shelvable ? shelfOf(low) : MeshRenderer::TALL_SHELF;
    std::vector<MeshRenderer*>& list = listOf(mesh);
    mesh.columnSlot = list.size();
    list.push_back(&mesh);
    mesh.columnShelved = true;
}

void MeshColumn::flushMoved() {
    for (MeshRenderer* mesh : unwatched) {
        if (mesh->DrawCacheStale()) Moved(*mesh);
    }
    for (MeshRenderer* mesh : moved) {
        // unfile comes first, since it finds the old list by the shelf number that file
        // overwrites.
        unfile(*mesh);
        file(*mesh);
        mesh->columnMoved = false;
    }
    moved.clear();
}

void MeshColumn::Find(float lowY, float highY, std::vector<const MeshRenderer*>& out) {
    flushMoved();
    const auto reaches = [lowY, highY](const MeshRenderer* mesh) {
        const Bounds& b = mesh->drawCache.bounds;
        const float half = b.size.y * 0.5f;
        return b.center.y + half >= lowY && b.center.y - half <= highY;
    };
    for (const MeshRenderer* mesh : tall) {
        if (reaches(mesh)) out.push_back(mesh);
    }
    // Also turns away NaN limits, which compare false.
    if (!(lowY <= highY)) return;
    // A shelved mesh reaches at most TALLEST_SHELVED shelves above its own.
    const float from = std::clamp(lowY - SHELF_HEIGHT * static_cast<float>(TALLEST_SHELVED + 1), -FARTHEST_SHELVED,
                                  FARTHEST_SHELVED);
    const float to = std::clamp(highY, -FARTHEST_SHELVED, FARTHEST_SHELVED);
    // For 1000 to 1300, `from` is 1000 - 640 = 360, so the walk runs from shelf 2 to shelf 10,
    // both included.
    const auto last = shelves.upper_bound(shelfOf(to));
    for (auto it = shelves.lower_bound(shelfOf(from)); it != last; ++it) {
        for (const MeshRenderer* mesh : it->second) {
            if (reaches(mesh)) out.push_back(mesh);
        }
    }
}

void MeshColumn::FindAll(std::vector<const MeshRenderer*>& out) {
    flushMoved();
    out.insert(out.end(), tall.begin(), tall.end());
    for (const auto& [shelf, list] : shelves) out.insert(out.end(), list.begin(), list.end());
}

} // namespace vorlix
