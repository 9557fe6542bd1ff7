#include "level/replay/ChallengeMarker.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "gameplay/tower/Tower.hpp"

#include <vector>

namespace vorlix {

namespace {
// A soft unlit white that reads on every sky, fading at its edges.
constexpr Color GLOW{1, 1, 1, 0.85f};
} // namespace

void ChallengeMarker::SetTarget(int blocks) {
    target = blocks;
    blockManager = GetComponent<BlockManager>();
    GameObject* tower = gameObject().Find(BlockManager::TOWER_TRANSFORM_PATH);
    if (target > 0 && !ghost.Get() && tower) {
        GameObject& object = tower->CreateChild("ChallengerTop");
        mesh = &object.AddComponent<MeshRenderer>();
        mesh->material.surface = Material::Surface::Shadow;
        mesh->material.color = GLOW;
        object.SetActive(false);
        ghost = &object;
    }
}

bool ChallengeMarker::IsShown() const {
    const GameObject* object = ghost.Get();
    return object && object->ActiveSelf();
}

Vector3 ChallengeMarker::Centre() const {
    const GameObject* object = ghost.Get();
    return object ? object->transform().Position() : Vector3(0, 0, 0);
}

void ChallengeMarker::LateUpdate() {
    GameObject* object = ghost.Get();
    if (!object || !mesh || !blockManager) return;
    if (target <= 0) {
        object->SetActive(false);
        return;
    }
    const GameObject* top = blockManager->TopBlock();
    std::vector<MeshRenderer*> meshes;
    if (top) top->GetComponentsInChildren(meshes);
    const int below = target - blockManager->Count();
    // Passed, or nothing yet to measure from.
    if (below <= 0 || meshes.empty()) {
        object->SetActive(false);
        return;
    }
    // The top as it is drawn: it comes down with the tower's lowering, and the glass with it.
    const Bounds top3d = meshes.front()->GetBounds();
    object->SetActive(true);
    object->transform().SetPosition({0, top3d.center.y + static_cast<float>(below) * Tower::Y_ADJUSTMENT, 0});
    mesh->Size = {static_cast<float>(Block::STARTING_SIZE), top3d.size.y, static_cast<float>(Block::STARTING_SIZE)};
}

} // namespace vorlix
