#pragma once

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Routine.hpp"

namespace vorlix {

class Engine;

/// What a contact tells each of the two objects that touched.
struct Collision {
    GameObject* gameObject = nullptr; ///< the other object
};

/// Base of every scene component. The engine calls the hooks below on the main thread;
/// within one frame the order is: input, Start for components that have not started, scene
/// loads and unloads requested in the previous frame, fixed steps (FixedUpdate, then the
/// physics step and its OnCollisionEnter calls), Update, LateUpdate, due routines, deferred
/// destruction (OnDestroy), drawing.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const { return owner->transform(); }
    Engine& GetEngine() const;

    template <class T>
    T* GetComponent() const {
        return owner->GetComponent<T>();
    }

    /// Disabled components get no Start, Update, LateUpdate or FixedUpdate calls.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

    /// The engine's own kinds that its per-frame walks look for, told apart without a cast.
    enum class EngineKind : unsigned char { Other, RectTransform, Graphic, CanvasGroup, Button, TapArea, ScrollRect };
    EngineKind Kind() const { return engineKind; }

    /// Adopts a routine this component owns; its first step has already run. The routine is
    /// resumed by the frame loop and ends, without finishing, when this component is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component() = default;
    explicit Component(EngineKind kind) : engineKind(kind) {}

    /// Created: once, when the object is first active in the hierarchy (for objects built by
    /// a scene setup or a template, after the whole build). Fields set by the setup are in place.
    virtual void Awake() {}
    /// Each time the component becomes active and enabled (after Awake on the first time).
    virtual void OnEnable() {}
    /// Each time it stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    /// First becomes active: once, at the frame start before its first Update.
    virtual void Start() {}
    /// Every frame, in the order the components were created.
    virtual void Update() { hooks &= ~UPDATE_HOOK; }
    /// Every frame, after all Update calls (cameras that follow what Update moved).
    virtual void LateUpdate() { hooks &= ~LATE_UPDATE_HOOK; }
    /// Every fixed physics step (0.02 s), before the physics world steps.
    virtual void FixedUpdate() { hooks &= ~FIXED_UPDATE_HOOK; }
    /// After a physics step, once for each new contact pair this object is in.
    virtual void OnCollisionEnter(const Collision&) {}
    /// Destroyed: at the end of the frame of its object's Destroy, or when its scene unloads.
    virtual void OnDestroy() {}

    /// A component whose Update has nothing to do for a while says so: the engine stops calling
    /// it until it is resumed (from the next Update pass on, in its place by creation order).
    void SetUpdating(bool updating);

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;
    bool destroyCalled = false;
    bool unregistered = false;
    bool startQueued = false; // on the engine's list of components to start
    bool updatePaused = false;
    EngineKind engineKind = EngineKind::Other;
    size_t registryIndex = 0;
    // The base versions of the per-frame hooks clear their bit, so the engine stops calling
    // hooks a component does not override: a tall tower of idle blocks costs nothing per frame.
    static constexpr unsigned UPDATE_HOOK = 1, LATE_UPDATE_HOOK = 2, FIXED_UPDATE_HOOK = 4;
    unsigned hooks = UPDATE_HOOK | LATE_UPDATE_HOOK | FIXED_UPDATE_HOOK;
    // The hook lists it is on: an inactive, disabled or paused one leaves them until it is ready again.
    unsigned listedHooks = UPDATE_HOOK | LATE_UPDATE_HOOK | FIXED_UPDATE_HOOK;
};

} // namespace vorlix
