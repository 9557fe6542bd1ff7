/*
 * Takes a block from sliding to landed or falling: Init starts the slide, Stop ends it, then
 * Freeze or Fall sets up the body. Sliding is delegated to PlaneMotion and physics to the
 * inherited rb; where either is absent, its part is skipped.
 */
#include "gameplay/blocks/Block.hpp"

#include "gameplay/blocks/PlaneMotion.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace vorlix {

void Block::Awake() { cacheComponents(); }

void Block::Init(const Vector3& start, const Vector3& end, float speed, const Vector3& scale) {
    planeMotion = GetComponent<PlaneMotion>();
    if (planeMotion) planeMotion->Init(start, end, speed);
    SetScale(scale);
    // Runs after SetScale because the size is the mesh bounds times the current model scale:
    // bounds 2 wide at scale 3 give 6. Without a mesh, size keeps its previous value.
    calculateSize();
}

void Block::Stop() {
    if (planeMotion) planeMotion->SetIsActive(false);
}

bool Block::IsSliding() const { return planeMotion && planeMotion->IsActive(); }

void Block::SetSpeed(float speed) {
    if (planeMotion) planeMotion->Speed = speed;
}

void Block::Fall() {
    isCollisionActive = true;
    if (!rb) return;
    rb->Constraints = FreezeNone;
    rb->UseGravity = true;
}

void Block::Freeze() {
    if (!rb) return;
    rb->Constraints = FreezeAll;
    rb->DetectionMode = CollisionDetectionMode::ContinuousSpeculative;
    rb->IsKinematic = true;
}

Vector3 Block::ModelScale() const { return Model ? Model->transform().LocalScale() : Vector3(1, 1, 1); }

void Block::calculateSize() {
    const MeshRenderer* mesh = Model ? Model->GetComponent<MeshRenderer>() : nullptr;
    if (!mesh) return;
    size = Model->transform().LocalScale() * mesh->GetLocalBounds().size;
}

} // namespace vorlix
