/*
 * Runs the scenes' components frame by frame and looks after their lives from attachment to
 * deletion. Tick is the spine: starts, requested scene operations, fixed steps, updates, late
 * updates, routines, then destruction, with the subsystems called at both ends. Components sit in
 * one registry in creation order and in three hook lists, where a walk sets entries to null and a
 * later sweep removes them, so indices hold meanwhile. Building a scene or template holds back
 * Awake until the outermost EndBuild, and Destroy only marks and queues until destroyMarked runs
 * the hooks and frees the objects.
 */
#include "engine/scene/Engine.hpp"

#include "platform/system/Debug.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace vorlix {

namespace {
// Frames longer than this many fixed steps drop the rest of their time: after a pause or a
// stall the game resumes where it was instead of replaying seconds of physics at once.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
// Waits compare accumulated float frame times; a microsecond absorbs their rounding.
constexpr double WAIT_TOLERANCE = 1e-6;
// OnDestroy may destroy further objects; this many rounds per frame is far more than the game needs.
constexpr int MAX_DESTROY_ROUNDS = 32;
} // namespace

Engine::Engine() = default;

Engine::~Engine() {
    // Everything gets its OnDestroy, so that subscribers leave the services cleanly.
    for (auto& scene : scenes) {
        for (auto& root : scene->roots) Destroy(root.get());
    }
    for (auto& scene : unloadingScenes) {
        for (auto& root : scene->roots) Destroy(root.get());
    }
    // Runs while the subsystems and services still exist, since the OnDestroy hooks may use them.
    destroyMarked();
    // A suspended coroutine's frame is freed only by destroy(), so those that destroyMarked did
    // not finish are freed here.
    for (auto& r : routines) {
        if (!r.finished && r.handle) r.handle.destroy();
    }
    routines.clear();
    scenes.clear();
    unloadingScenes.clear();
    subsystems.clear();
    services.Clear();
}

// Registering a name again replaces its setup and gives a higher number, by which a caller can
// tell the two apart.
std::uint64_t Engine::RegisterScene(const std::string& name, SceneSetup setup) {
    sceneSetups[name] = {std::move(setup), ++lastSceneRegistration};
    return lastSceneRegistration;
}

void Engine::RegisterTemplate(const std::string& path, TemplateSetup setup) { templateSetups[path] = std::move(setup); }

bool Engine::HasScene(const std::string& name) const { return sceneSetups.count(name) > 0; }

// 0 stands for a name that is not registered.
std::uint64_t Engine::SceneRegistration(const std::string& name) const {
    const auto found = sceneSetups.find(name);
    return found == sceneSetups.end() ? 0 : found->second.registration;
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    names.reserve(sceneSetups.size());
    for (const auto& [name, registered] : sceneSetups) names.push_back(name);
    return names;
}

bool Engine::HasTemplate(const std::string& path) const { return templateSetups.count(path) > 0; }

// ---------------------------------------------------------------- frame loop

void Engine::Tick(float unscaledDeltaTime) {
    time.unscaledDeltaTime = unscaledDeltaTime;
    time.unscaledTime += unscaledDeltaTime;
    // A 0.02 s frame at timeScale 0.5 advances the game by 0.01 s. At timeScale 0 the scaled clock
    // stands still, so waits in seconds hold and fixed steps gain no time, while Update is still
    // called.
    const float deltaTime = unscaledDeltaTime * timeScale;
    time.deltaTime = deltaTime;
    time.time += deltaTime;
    ++time.frameCount;

    for (auto& s : subsystems) s->FrameStart(*this);
    runStarts();
    // Scenes requested last frame appear now: whoever polls for them initialises them in this
    // frame's routines, before anything of them is drawn, and they start in the next frame.
    applySceneOps();
    runFixedSteps(deltaTime);
    runUpdates(updaters, Component::UPDATE_HOOK);
    runUpdates(lateUpdaters, Component::LATE_UPDATE_HOOK);
    runRoutines();
    destroyMarked();
    // The registry is swept once its holes are a quarter of it, not after every destruction: a
    // falling piece removed from beside a tall tower costs no walk over the tower.
    if (componentsDirty && removedComponents * 4 >= components.size()) {
        // With 400 entries this happens at the 100th hole. The survivors slide down in place and
        // take new indices but keep their relative order, which the hook lists are sorted by.
        removedComponents = 0;
        size_t out = 0;
        for (Component* c : components) {
            if (!c) continue;
            c->registryIndex = out;
            components[out++] = c;
        }
        components.resize(out);
        componentsDirty = false;
    }
    if (hookListsDirty) compactHookLists();
    for (auto& s : subsystems) s->FrameEnd(*this);
}

void Engine::RunFor(double seconds, float deltaTime) {
    // Clock seconds: a paused game still runs its frames.
    const double end = time.unscaledTime + seconds - WAIT_TOLERANCE;
    while (time.unscaledTime < end) Tick(deltaTime);
}

void Engine::Step(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) Tick(deltaTime);
}

// Time left over from one frame carries into the next: with a 0.02 s step and nothing saved up, a
// 0.05 s frame runs two steps and keeps 0.01 s.
void Engine::runFixedSteps(float deltaTime) {
    fixedAccumulator += deltaTime;
    int steps = 0;
    while (fixedAccumulator + WAIT_TOLERANCE >= FrameTime::FIXED_DELTA_TIME) {
        if (steps == MAX_FIXED_STEPS_PER_FRAME) {
            // Reached when a ninth step would be due: a 1 s stall runs eight steps, 0.16 s, and
            // drops the rest.
            fixedAccumulator = 0;
            break;
        }
        runUpdates(fixedUpdaters, Component::FIXED_UPDATE_HOOK);
        for (auto& s : subsystems) s->FixedStep(*this, FrameTime::FIXED_DELTA_TIME);
        fixedAccumulator -= FrameTime::FIXED_DELTA_TIME;
        ++steps;
    }
}

void Engine::runStarts() {
    if (pendingStarts.empty()) return;
    std::vector<Component*> batch;
    // Swapped out because a Start may attach components, which appends to pendingStarts; those
    // wait for the next frame.
    batch.swap(pendingStarts);
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (!c) continue;
        // Cleared before the checks, so that ComponentReady can queue a component again if it is
        // skipped here.
        c->startQueued = false;
        // One that is not ready is queued again when it becomes active and enabled.
        if (!c->started && c->awoken && c->IsActiveAndEnabled()) {
            // Set before the call, so that a component switched off and on inside its own Start is
            // not queued a second time.
            c->started = true;
            c->Start();
        }
        // Start may destroy objects; their entries in this batch are cleared by ComponentGone.
    }
}

void Engine::runUpdates(std::vector<Component*>& list, unsigned hook) {
    mergeRelisted();
    // The count is taken once and entries are read by index, because a hook may attach components
    // and make the list grow; the new ones are first visited in the next pass.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        // What is inactive, disabled or paused leaves the list until it is ready again.
        if (!c->IsActiveAndEnabled() || (hook == Component::UPDATE_HOOK && c->updatePaused)) {
            list[i] = nullptr;
            // With its bit cleared, relist sees that the component is missing from this list and
            // can bring it back.
            c->listedHooks &= ~hook;
            hookListsDirty = true;
            continue;
        }
        // Stays on the list without being called until runStarts has given it its Start.
        if (!c->started) continue;
        switch (hook) {
        case Component::UPDATE_HOOK: c->Update(); break;
        case Component::LATE_UPDATE_HOOK: c->LateUpdate(); break;
        default: c->FixedUpdate(); break;
        }
        // The base version of a hook clears its bit, so a component that does not override it is
        // called once and then dropped; relist and mergeRelisted pass over a cleared bit.
        if (!(c->hooks & hook)) {
            list[i] = nullptr;
            c->listedHooks &= ~hook;
            hookListsDirty = true;
        }
    }
}

void Engine::ResumeUpdates(Component& c) { relist(c); }

// Queues a component that still wants a hook whose list it has left. With hooks 7 and listedHooks
// 6 the update list is missing; with 6 and 6 nothing is. It goes in at the next merge, not now,
// since an insertion during a walk would shift the entries.
void Engine::relist(Component& c) {
    if (c.unregistered || !(c.hooks & ~c.listedHooks)) return;
    relisted.push_back(&c);
}

void Engine::mergeRelisted() {
    if (relisted.empty()) return;
    // The merge below compares through the pointers, so null entries have to go first.
    if (hookListsDirty) compactHookLists();
    std::sort(relisted.begin(), relisted.end(),
              [](const Component* a, const Component* b) { return a->registryIndex < b->registryIndex; });
    // A component may have been queued more than once; the sort has put its copies side by side,
    // where unique can drop them.
    relisted.erase(std::unique(relisted.begin(), relisted.end()), relisted.end());
    const auto byCreation = [](const Component* a, const Component* b) { return a->registryIndex < b->registryIndex; };
    for (const auto& [list, hook] :
         {std::pair{&updaters, Component::UPDATE_HOOK}, std::pair{&lateUpdaters, Component::LATE_UPDATE_HOOK},
          std::pair{&fixedUpdaters, Component::FIXED_UPDATE_HOOK}}) {
        // Marks where the old sorted part ends and the returning components begin.
        const size_t old = list->size();
        for (Component* c : relisted) {
            // One still on this list must not go in twice, or its hook would run twice a frame.
            if (c->unregistered || !(c->hooks & hook) || (c->listedHooks & hook)) continue;
            // A paused component may return to the other two lists. Its update bit stays clear, so
            // ResumeUpdates can queue it later.
            if (hook == Component::UPDATE_HOOK && c->updatePaused) continue;
            c->listedHooks |= hook;
            list->push_back(c);
        }
        // Both parts in creation order; the merged list keeps it.
        std::inplace_merge(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(old), list->end(), byCreation);
    }
    relisted.clear();
}

void Engine::compactHookLists() {
    for (auto* list : {&updaters, &lateUpdaters, &fixedUpdaters}) {
        std::erase_if(*list, [](Component* c) { return c == nullptr || c->unregistered; });
    }
    hookListsDirty = false;
}

// ---------------------------------------------------------------- components and activation

void Engine::ComponentAttached(Component& component) {
    // The newest component gets the highest index, so appending to the hook lists keeps them in
    // creation order. Its listedHooks start with all three bits set, which the three pushes below
    // make true.
    component.registryIndex = components.size();
    components.push_back(&component);
    updaters.push_back(&component);
    lateUpdaters.push_back(&component);
    fixedUpdaters.push_back(&component);
    component.startQueued = true;
    pendingStarts.push_back(&component);
    if (buildDepth > 0) {
        // During a build Awake has to wait, as the setup may not have filled in the fields yet.
        pendingAwakes.push_back(&component);
    } else {
        awakeIfReady(component);
    }
}

// Can be called again at will: Awake runs once in a component's life, and OnEnable only when no
// earlier one is still open.
void Engine::awakeIfReady(Component& c) {
    if (!c.owner->ActiveInHierarchy()) return;
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
    }
    // Asked afresh because Awake may have deactivated the object, disabled the component, or
    // already brought about its OnEnable through SetEnabled.
    if (c.enabled && c.owner->ActiveInHierarchy() && !c.enabledCalled) {
        c.enabledCalled = true;
        ComponentReady(c);
        c.OnEnable();
    }
}

// Puts a component that has just become ready back on its hook lists, and queues its Start if it
// has had none and is not waiting for one.
void Engine::ComponentReady(Component& c) {
    if (c.unregistered) return;
    relist(c);
    if (c.started || c.startQueued) return;
    c.startQueued = true;
    pendingStarts.push_back(&c);
}

void Engine::EndBuild() {
    assert(buildDepth > 0);
    // Builds nest: a template instantiated inside a scene setup leaves its components waiting
    // until the scene's own build ends.
    if (--buildDepth > 0) return;
    std::vector<Component*> batch;
    // Taken out first, so that an Awake that instantiates a template fills and empties a fresh
    // list of its own while this one is walked.
    batch.swap(pendingAwakes);
    for (Component* c : batch) {
        if (c) awakeIfReady(*c);
    }
}

// Expects activeInHierarchy to hold the new state already, and handles this object's own
// components only; its children need calls of their own.
void Engine::ObjectActivationChanged(GameObject& object) {
    for (auto& c : object.components) {
        if (object.activeInHierarchy) {
            if (buildDepth > 0 && !c->awoken) continue; // awoken when the build ends
            awakeIfReady(*c);
        } else if (c->enabledCalled) {
            // Cleared so that OnDisable runs once and the next activation can call OnEnable again.
            c->enabledCalled = false;
            c->OnDisable();
        }
    }
}

void Engine::DispatchCollision(GameObject& target, const Collision& collision) {
    if (target.destroyRequested || !target.activeInHierarchy) return;
    // Copy: a handler may add components.
    std::vector<Component*> list;
    for (auto& c : target.components) list.push_back(c.get());
    for (Component* c : list) {
        // Checked right before each call, since an earlier handler may have disabled this
        // component or deactivated the object.
        if (c->IsActiveAndEnabled()) c->OnCollisionEnter(collision);
    }
}

// ---------------------------------------------------------------- routines

RoutineId Engine::AdoptRoutine(Component& owner, Routine::Handle handle) {
    // An id is given out even for a null or finished routine; stopping it later simply finds no
    // record.
    const RoutineId id{nextRoutineId++};
    if (!handle) return id;
    // The first step ran before adoption, so a routine without a wait is already over and only its
    // frame is left to free.
    if (handle.done()) {
        handle.destroy();
        return id;
    }
    RoutineRecord record{id.value, &owner, handle, 0, time.frameCount};
    scheduleAfterStep(record);
    routines.push_back(record);
    return id;
}

// Works out when a routine may go on. A wait of 0.5 s begun at time 10 gives wakeTime 10.5; other
// waits get minus infinity, which is due at once, so suspendedFrame alone holds them back until
// the next frame.
void Engine::scheduleAfterStep(RoutineRecord& record) {
    auto& promise = record.handle.promise();
    record.suspendedFrame = time.frameCount;
    if (promise.waitKind == Routine::WaitKind::Seconds) {
        record.wakeTime = time.time + promise.waitSeconds;
    } else {
        record.wakeTime = -std::numeric_limits<double>::infinity();
    }
}

// The record stays in place, marked as finished, so that loops over the routines can go on;
// runRoutines erases it at its end.
void Engine::finishRoutine(RoutineRecord& record) {
    if (record.handle) record.handle.destroy();
    record.handle = {};
    record.finished = true;
}

void Engine::runRoutines() {
    // Routines adopted during a step land beyond this count and are first resumed in the next
    // frame.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines[i].finished || routines[i].stopRequested) continue;
        // Its step for this frame has been taken, for instance when it was started from an Update
        // just before.
        if (routines[i].suspendedFrame == time.frameCount) continue;
        if (time.time + WAIT_TOLERANCE < routines[i].wakeTime) continue;
        // While this is set, a stop only leaves a request, because a coroutine must not be
        // destroyed while it is executing.
        routines[i].running = true;
        Routine::Handle handle = routines[i].handle;
        handle.resume();
        // The vector may have grown during the step; index again.
        RoutineRecord& record = routines[i];
        record.running = false;
        // A stop asked for during the step is carried out now that the routine is suspended or
        // done.
        if (record.stopRequested || handle.done()) {
            finishRoutine(record);
        } else {
            scheduleAfterStep(record);
        }
    }
    std::erase_if(routines, [](const RoutineRecord& r) { return r.finished; });
}

void Engine::StopRoutine(const Component& owner, RoutineId id) {
    for (auto& r : routines) {
        // The owner has to match as well as the id, so a component cannot stop another's routine.
        if (r.id != id.value || r.owner != &owner || r.finished) continue;
        if (r.running) {
            r.stopRequested = true;
        } else {
            finishRoutine(r);
        }
    }
}

void Engine::StopAllRoutines(const Component& owner) {
    for (auto& r : routines) {
        if (r.owner != &owner || r.finished) continue;
        if (r.running) {
            r.stopRequested = true;
        } else {
            finishRoutine(r);
        }
    }
}

size_t Engine::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines.begin(), routines.end(),
                                             [](const RoutineRecord& r) { return !r.finished && !r.stopRequested; }));
}

// ---------------------------------------------------------------- scenes

Scene& Engine::buildScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(name, *this));
    // The scene lives behind its own pointer, so this reference holds even if the setup makes the
    // scenes list grow.
    Scene& scene = *scenes.back();
    // Set before the setup runs, so that Find and GetLoadedScene already see the scene from within
    // it.
    scene.loaded = true;
    BeginBuild();
    sceneSetups.at(name).setup(scene);
    EndBuild();
    return scene;
}

Scene& Engine::LoadMainScene(const std::string& name) {
    assert(!mainScene && "the main scene is loaded once");
    assert(HasScene(name) && "main scene setup is not registered");
    mainScene = &buildScene(name);
    return *mainScene;
}

// Null means the name is unknown. In Immediate mode the operation is done on return; otherwise it
// waits for the next applySceneOps.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Debug::Log("Engine: no scene named '" + name + "' is registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    PendingSceneOp pending{true, name, nullptr, op};
    if (loadMode == SceneLoadMode::Immediate) {
        applySceneOp(pending);
    } else {
        pendingSceneOps.push_back(std::move(pending));
    }
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(const std::string& name) {
    Scene* target = nullptr;
    for (auto& scene : scenes) {
        // The main scene is passed over, so it cannot be unloaded this way; of several scenes with
        // one name, the earliest loaded is taken.
        if (scene->loaded && scene->name == name && scene.get() != mainScene) {
            target = scene.get();
            break;
        }
    }
    if (!target) return nullptr;
    // No longer found by name from now on, so a second unload of it comes to nothing.
    target->loaded = false;
    auto op = std::make_shared<AsyncOperation>();
    PendingSceneOp pending{false, name, target, op};
    if (loadMode == SceneLoadMode::Immediate) {
        applySceneOp(pending);
    } else {
        pendingSceneOps.push_back(std::move(pending));
    }
    return op;
}

void Engine::applySceneOp(PendingSceneOp& op) {
    if (op.load) {
        buildScene(op.name);
    } else {
        // Looked up by pointer, since another scene of the same name may have been loaded in the
        // meantime.
        auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == op.scene; });
        if (it != scenes.end()) {
            for (auto& root : (*it)->roots) Destroy(root.get());
            // Destroy has only queued the roots, so the scene is kept here, still owning them,
            // until destroyMarked has deleted them.
            unloadingScenes.push_back(std::move(*it));
            scenes.erase(it);
        }
    }
    // For an unload this is set while the objects still await their OnDestroy in destroyMarked.
    op.op->done = true;
}

void Engine::applySceneOps() {
    // Loads requested by a load's Awake wait for the next frame.
    std::vector<PendingSceneOp> batch;
    batch.swap(pendingSceneOps);
    for (auto& op : batch) applySceneOp(op);
}

Scene* Engine::GetLoadedScene(const std::string& name) const {
    for (const auto& scene : scenes) {
        if (scene->loaded && scene->name == name) return scene.get();
    }
    return nullptr;
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& scene : scenes) {
        // A scene stops being searched as soon as its unload is requested, even while its objects
        // are still there.
        if (!scene->loaded) continue;
        if (auto* found = scene->FindObject(name)) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- templates and destruction

GameObject* Engine::instantiateInto(const std::string& path, Scene& scene, GameObject* parent) {
    auto it = templateSetups.find(path);
    if (it == templateSetups.end()) {
        Debug::Log("Engine: no template at '" + path + "'");
        return nullptr;
    }
    // The object is named after the last part of the path: "blocks/Tower" gives "Tower", and a
    // path without a slash is used whole.
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    BeginBuild();
    GameObject& root = parent ? parent->CreateChild(std::move(name)) : scene.CreateObject(std::move(name));
    it->second(root);
    EndBuild();
    return &root;
}

GameObject* Engine::Instantiate(const std::string& path, GameObject* parent) {
    if (parent) return instantiateInto(path, parent->GetScene(), parent);
    assert(mainScene && "instantiating without a parent needs the main scene");
    return instantiateInto(path, *mainScene, nullptr);
}

GameObject* Engine::Instantiate(const std::string& path, Scene& scene) { return instantiateInto(path, scene, nullptr); }

// Marks the children too, so that a later Destroy of any of them adds nothing to the queue.
void Engine::markSubtree(GameObject& object) {
    object.destroyRequested = true;
    for (auto& child : object.children) markSubtree(*child);
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyRequested) return;
    markSubtree(*object);
    destroyQueue.push_back(object);
}

// Goes from parent to children and calls OnDisable before OnDestroy. The flags are set before the
// calls, so neither hook runs twice, and a component that never awoke gets no OnDestroy.
void Engine::callOnDestroy(GameObject& object) {
    for (auto& c : object.components) {
        if (c->enabledCalled) {
            c->enabledCalled = false;
            c->OnDisable();
        }
        if (c->awoken && !c->destroyCalled) {
            c->destroyCalled = true;
            c->OnDestroy();
        }
    }
    // Walked by index, because a hook may add a child and move the list's storage; a child added
    // that way is visited too.
    for (size_t i = 0; i < object.children.size(); ++i) callOnDestroy(*object.children[i]);
}

namespace {
void forEachComponent(GameObject& object, const std::function<void(Component&)>& fn) {
    for (auto& c : object.Components()) fn(*c);
    for (size_t i = 0; i < object.ChildCount(); ++i) forEachComponent(*object.GetChild(i), fn);
}
// Children come before their parent, so the subsystems hear of the leaves first.
void forEachObject(GameObject& object, const std::function<void(GameObject&)>& fn) {
    for (size_t i = 0; i < object.ChildCount(); ++i) forEachObject(*object.GetChild(i), fn);
    fn(object);
}
} // namespace

void Engine::destroyMarked() {
    for (int round = 0; round < MAX_DESTROY_ROUNDS && !destroyQueue.empty(); ++round) {
        // Held as Refs, so that the later loops notice an object that has been deleted since.
        std::vector<Ref<GameObject>> batch;
        for (GameObject* o : destroyQueue) batch.emplace_back(o);
        // Emptied before any hook runs: what an OnDestroy destroys is queued for the next round.
        destroyQueue.clear();
        // OnDestroy first for the whole batch, so handlers still see their companions.
        for (auto& ref : batch) {
            if (GameObject* o = ref.Get()) callOnDestroy(*o);
        }
        // Unregister the whole batch, then sweep every list once (a level unload goes at once).
        for (auto& ref : batch) {
            GameObject* o = ref.Get();
            if (!o || !o->destroyRequested) continue;
            forEachComponent(*o, [this](Component& c) {
                if (c.unregistered) return;
                c.unregistered = true;
                StopAllRoutines(c);
                if (c.registryIndex < components.size() && components[c.registryIndex] == &c) {
                    // Leaves a hole rather than erasing, because the other components'
                    // registryIndex values must stay right until Tick sweeps the registry.
                    components[c.registryIndex] = nullptr;
                    componentsDirty = true;
                    ++removedComponents;
                }
            });
        }
        auto gone = [](Component* c) { return c != nullptr && c->unregistered; };
        // These two lists get null entries, which runStarts and EndBuild skip.
        std::replace_if(pendingStarts.begin(), pendingStarts.end(), gone, nullptr);
        std::erase_if(relisted, gone);
        std::replace_if(pendingAwakes.begin(), pendingAwakes.end(), gone, nullptr);
        // Must come before the objects are freed, since the sweep reads each component's
        // unregistered flag through its pointer.
        compactHookLists();
        for (auto& ref : batch) {
            GameObject* o = ref.Get();
            if (!o) continue; // deleted with an ancestor of the same batch
            forEachObject(*o, [this](GameObject& g) {
                // The subsystems are told while the object and its components still exist, so they
                // can let go of what they hold for it.
                for (auto& s : subsystems) s->ObjectDestroyed(g);
            });
            std::unique_ptr<GameObject> owned;
            // Ownership is taken out of the parent's or the scene's list first; the object is
            // deleted only at the reset below.
            if (o->parent) {
                owned = o->parent->detachChild(o);
            } else {
                auto& roots = o->scene->roots;
                auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == o; });
                if (it != roots.end()) {
                    owned = std::move(*it);
                    roots.erase(it);
                }
            }
            owned.reset();
        }
    }
    // An unloaded scene goes once its last root has been deleted.
    std::erase_if(unloadingScenes, [](const auto& s) { return s->roots.empty(); });
}

} // namespace vorlix
