#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Watched.hpp"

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
/// transform; dynamic ones drive it. Needs a BoxCollider on the same object. A change of any
/// field but the velocities is told to the physics world at once (they are Watched), so the
/// world looks at a still body only when something about it changed.
class Rigidbody : public Component {
public:
    Watched<float> Mass{&watcher, 1};
    Watched<bool> UseGravity{&watcher, true};
    Watched<bool> IsKinematic{&watcher, false};
    Watched<std::uint32_t> Constraints{&watcher, FreezeNone};
    Watched<CollisionDetectionMode> DetectionMode{&watcher, CollisionDetectionMode::Discrete};
    Vector3 Velocity{0, 0, 0};        ///< world units per second; read back after each step
    Vector3 AngularVelocity{0, 0, 0}; ///< radians per second

protected:
    /// Asks the installed PhysicsWorld, if any, for a body; it is built at the next physics step.
    void Awake() override;
    /// Activity changes reach the body at the next step.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;        // the world keeps the body, and learns of teleports here
    ChangeWatcher* watcher = nullptr; // the physics world's record of this body, if any
    bool transformDirty = true;
    void* body = nullptr; // btRigidBody*
};

/// A box-shaped collider: Size and Center in local units, scaled by the object's scale. Its
/// fields are Watched, as a Rigidbody's.
class BoxCollider : public Component {
public:
    Watched<Vector3> Size{&watcher, {1, 1, 1}};
    Watched<Vector3> Center{&watcher, {0, 0, 0}};
    Watched<float> Friction{&watcher, 0.6f};
    Watched<float> Restitution{&watcher, 0.1f};

protected:
    /// A collider without a Rigidbody is a static body of the PhysicsWorld.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;        // the world watches the fields
    ChangeWatcher* watcher = nullptr; // the physics world's record of this body, if any
};

} // namespace vorlix
