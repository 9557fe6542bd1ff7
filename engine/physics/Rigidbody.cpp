/*
 * Tells the physics world when a body or collider wakes or changes activity; with neither a
 * watcher nor an installed world, nothing happens.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Engine.hpp"

namespace vorlix {

void Rigidbody::Awake() {
    if (auto* world = GetEngine().GetSubsystem<PhysicsWorld>()) world->Track(gameObject());
}

void BoxCollider::Awake() {
    if (auto* world = GetEngine().GetSubsystem<PhysicsWorld>()) world->Track(gameObject());
}

namespace {
// A null watcher means the world has no record of this component yet, so Track makes it look at
// the object; otherwise the record is told directly.
void activityChanged(Component& component, ChangeWatcher* watcher) {
    if (watcher) {
        watcher->Changed();
    } else if (auto* world = component.GetEngine().GetSubsystem<PhysicsWorld>()) {
        world->Track(component.gameObject());
    }
}
} // namespace

void Rigidbody::OnEnable() { activityChanged(*this, watcher); }
void Rigidbody::OnDisable() { activityChanged(*this, watcher); }
void BoxCollider::OnEnable() { activityChanged(*this, watcher); }
void BoxCollider::OnDisable() { activityChanged(*this, watcher); }

} // namespace vorlix
