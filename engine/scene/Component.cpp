/*
 * Switches a component on and off, and passes routine calls to the engine with itself as the
 * owner. The enabledCalled flag pairs each OnEnable with one OnDisable.
 */
#include "engine/scene/Component.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

Component::~Component() = default;

Engine& Component::GetEngine() const { return owner->GetEngine(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Before Awake only the flag is stored; the engine's awakeIfReady reads it later.
    if (!awoken) return;
    if (enabled && owner->ActiveInHierarchy() && !enabledCalled) {
        // Set before the hook, so a SetEnabled(false) inside OnEnable still gets its OnDisable.
        enabledCalled = true;
        GetEngine().ComponentReady(*this);
        OnEnable();
    } else if (!enabled && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

void Component::SetUpdating(bool updating) {
    if (updatePaused == !updating) return;
    updatePaused = !updating;
    if (updating) GetEngine().ResumeUpdates(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return GetEngine().AdoptRoutine(*this, routine.Release()); }

void Component::StopRoutine(RoutineId id) { GetEngine().StopRoutine(*this, id); }

void Component::StopAllRoutines() { GetEngine().StopAllRoutines(*this); }

} // namespace vorlix
