/*
 * On waking, both components hand their object to the engine's PhysicsWorld; an engine without one
 * leaves them without effect.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Engine.hpp"

namespace vorlix {

void Rigidbody::Awake() {
    if (auto* world = GetEngine().GetSubsystem<PhysicsWorld>()) world->Track(gameObject());
}

void BoxCollider::Awake() {
    if (auto* world = GetEngine().GetSubsystem<PhysicsWorld>()) world->Track(gameObject());
}

} // namespace vorlix
