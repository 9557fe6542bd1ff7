#pragma once

#include "platform/scene/Component.hpp"

#include <cstdint>

namespace vorlix {

/// Axes a rigid body may not move or turn along.
enum RigidbodyConstraints : std::uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousSpeculative };

/// A body in the physics world. Kinematic and fully frozen bodies follow the scene
/// transform; dynamic ones drive it. Needs a BoxCollider on the same object.
class Rigidbody : public Component {
public:
    float Mass = 1;
    bool UseGravity = true;
    bool IsKinematic = false;
    std::uint32_t Constraints = FreezeNone;
    CollisionDetectionMode DetectionMode = CollisionDetectionMode::Discrete;
    Vector3 Velocity{0, 0, 0};        ///< world units per second; read back after each step
    Vector3 AngularVelocity{0, 0, 0}; ///< radians per second

    /// Makes the body take its place from the transform again (after a teleport).
    void SyncFromTransform() { transformDirty = true; }
    bool transformDirty = true;   ///< for the physics world
    void* body = nullptr;         ///< physics-world data (btRigidBody*)

protected:
    /// Asks the installed PhysicsWorld, if any, for a body; it is built at the next physics step.
    void Awake() override;
};

/// A box-shaped collider: Size and Center in local units, scaled by the object's scale.
class BoxCollider : public Component {
public:
    Vector3 Size{1, 1, 1};
    Vector3 Center{0, 0, 0};
    float Friction = 0.6f;
    float Restitution = 0.1f;

protected:
    /// A collider without a Rigidbody is a static body of the PhysicsWorld.
    void Awake() override;
};

} // namespace vorlix
