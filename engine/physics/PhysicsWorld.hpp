#pragma once

#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Engine.hpp"

#include <cstddef>
#include <memory>
#include <optional>

namespace vorlix {

/// The physics world behind Rigidbody and BoxCollider, an engine subsystem on Bullet.
///
/// Every object with a BoxCollider gets a body, built at the first physics step after the
/// object became active: with a Rigidbody it is dynamic or kinematic, without one it is static.
/// Kinematic bodies, static ones and dynamic bodies whose constraints freeze all six axes follow
/// the scene transform; the other dynamic bodies drive it. After each step the objects of every
/// contact pair that began touching in it get OnCollisionEnter, both of them, once per pair.
/// A contact needs at least one dynamic body (kinematic and static bodies pass through each other
/// without a word), which also keeps a tall tower of landed, kinematic blocks out of the pair search.
///
/// Bullet runs in metres: game lengths are divided by UNITS_PER_METRE on the way in. At the game's
/// scale of 200-unit blocks, Bullet's tolerances (margins, sleep thresholds) are tuned for metres.
class PhysicsWorld final : public Subsystem {
public:
    static constexpr float UNITS_PER_METRE = 100.0f;
    /// Earth gravity in game units per second squared: a 200-unit block falls like a 2 m slab.
    static constexpr float DEFAULT_GRAVITY_Y = -9.81f * UNITS_PER_METRE;

    /// The engine's physics world, added on the first call; objects that are already active get
    /// their bodies at the next step. Later calls return the same world.
    static PhysicsWorld& Install(Engine& engine);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Looks at the object's Rigidbody and BoxCollider again at the next step (called by their Awake).
    void Track(GameObject& object);

    /// Gravity in game units per second squared, for every dynamic body with UseGravity.
    Vector3 Gravity() const;

    /// Bodies taking part in the simulation now (active objects with a collider).
    std::size_t BodyCount() const;
    /// Whether the object has a body in the simulation.
    bool HasBody(const GameObject& object) const;
    /// The whole size of the object's box as the simulation has it, in world units, or nothing
    /// when the object has no body. A changed BoxCollider shows here after the next step.
    std::optional<Vector3> ColliderSize(const GameObject& object) const;
    /// Whether the object's body is asleep (at rest, skipped by the simulation until something
    /// wakes it), or nothing when the object has no body in the simulation.
    std::optional<bool> IsSleeping(const GameObject& object) const;
    /// Pairs of bodies touching after the last step.
    std::size_t TouchingPairCount() const;

    void FixedStep(Engine& engine, float deltaTime) override;
    void ObjectDestroyed(GameObject& object) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace vorlix
