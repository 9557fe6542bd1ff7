/*
 * Takes a block from sliding to its end as a frozen or a falling body. Init looks up the
 * PlaneMotion that drives the slide, so until then Stop and SetSpeed do nothing and IsSliding is
 * false. Fall and Freeze then set the rigidbody, and Tumble gives a falling piece its first spin
 * and velocity.
 */
#include "gameplay/blocks/Block.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"

#include <glm/geometric.hpp>

namespace vorlix {

void Block::Awake() { cacheComponents(); }

void Block::Init(const Vector3& start, const Vector3& end, float speed, const Vector3& scale) {
    planeMotion = GetComponent<PlaneMotion>();
    if (planeMotion) planeMotion->Init(start, end, speed);
    // The scale must be set before measuring, because calculateSize reads it back from the model.
    SetScale(scale);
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

void Block::Tumble(const Vector3& outward) {
    const Vector3 flat(outward.x, 0, outward.z);
    // A direction with no horizontal part has no edge to tip over, and normalising a zero vector
    // would give NaN.
    if (!rb || glm::length(flat) <= 0) return;
    const Vector3 direction = glm::normalize(flat);
    // The piece's extent as drawn: across the edge it tips over, and up.
    Vector3 extent(0, 0, 0);
    if (const MeshRenderer* mesh = Model ? Model->GetComponent<MeshRenderer>() : nullptr) {
        extent = glm::abs(Model->transform().LocalScale() * mesh->GetLocalBounds().size);
    }
    const Vector3 spin = glm::cross(Vector3(0, 1, 0), direction) * TUMBLE_SPIN;
    // Its inner lower edge stays where it is for the first moment; the centre swings out and down.
    const Vector3 fromEdge = direction * (glm::dot(extent, glm::abs(direction)) * 0.5f) +
                             Vector3(0, extent.y * 0.5f, 0);
    rb->AngularVelocity = spin;
    // For outward (1, 0, 0) and extent (2, 1, 2), spin is (0, 0, -5) and fromEdge (1, 0.5, 0), so
    // the velocity is (2.5, -5, 0): outwards and down. With no mesh the extent is zero, and so is
    // the velocity.
    rb->Velocity = glm::cross(spin, fromEdge);
}

Vector3 Block::ModelScale() const { return Model ? Model->transform().LocalScale() : Vector3(1, 1, 1); }

void Block::calculateSize() {
    const MeshRenderer* mesh = Model ? Model->GetComponent<MeshRenderer>() : nullptr;
    if (!mesh) return;
    size = Model->transform().LocalScale() * mesh->GetLocalBounds().size;
}

} // namespace vorlix
