#pragma once

#include "engine/scene/ActiveList.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Services.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vorlix {

/// Frame timing, read by components through Engine::Time().
struct FrameTime {
    float deltaTime = 0; ///< game seconds of the current frame (0 while the game is paused)
    double time = 0;     ///< game seconds since the engine started, including this frame
    /// Seconds of the frame and since the start as the clock gives them, paused or not: for
    /// what must go on while the game stands still (scripts, sounds).
    float unscaledDeltaTime = 0;
    double unscaledTime = 0;
    std::uint64_t frameCount = 0;
    /// Length of one physics step.
    static constexpr float FIXED_DELTA_TIME = 0.02f;
};

/// Something the engine drives each frame beside the components: input, physics, drawing.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// First thing in a frame (input).
    virtual void FrameStart(Engine&) {}
    /// One physics step, right after the FixedUpdate calls.
    virtual void FixedStep(Engine&, float) {}
    /// After deferred destruction: the frame is settled (drawing).
    virtual void FrameEnd(Engine&) {}
    /// An object is about to be deleted (its components' OnDestroy already ran).
    virtual void ObjectDestroyed(GameObject&) {}
};

/// When scene loads and unloads take effect: at the start of the frame after the request (as
/// an asynchronous load would) or inside the request itself.
enum class SceneLoadMode { NextFrame, Immediate };

/// The scene system and frame loop, and everything its scenes share: the registered scene and
/// template setups, the screen, the active lists and the services. Several engines may live
/// side by side in one process (tests make a fresh one each); nothing of one reaches another.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- registries (filled by content/) ---
    /// Registers the setup of the scene `name`, in place of any earlier one; the number given
    /// back tells this registration from every other (SceneRegistration).
    std::uint64_t RegisterScene(const std::string& name, SceneSetup setup);
    void RegisterTemplate(const std::string& path, TemplateSetup setup);
    bool HasScene(const std::string& name) const;
    /// The number RegisterScene gave the setup registered now as `name`; 0 when there is none.
    std::uint64_t SceneRegistration(const std::string& name) const;
    /// The names of the registered scenes, in alphabetical order.
    std::vector<std::string> SceneNames() const;
    bool HasTemplate(const std::string& path) const;

    // --- services ---
    /// This engine's T, made on first use (from the engine when T takes one) and destroyed
    /// after the scenes and subsystems, so that what the components' OnDestroy uses is still there.
    template <class T>
    T& Service() {
        if (T* found = services.Find<T>()) return *found;
        // Not make_unique: a service may keep its constructor for the engine alone (friend Engine).
        if constexpr (std::is_constructible_v<T, Engine&>) {
            return services.Put(std::unique_ptr<T>(new T(*this)));
        } else {
            return services.Put(std::unique_ptr<T>(new T()));
        }
    }
    /// This engine's T if it has been made, else null.
    template <class T>
    T* FindService() const {
        return services.Find<T>();
    }

    // --- screen ---
    /// What the engine draws on; the backend keeps it at the drawable's size.
    Screen& GetScreen() { return screen; }
    const Screen& GetScreen() const { return screen; }

    // --- time ---
    const FrameTime& Time() const { return time; }
    float DeltaTime() const { return time.deltaTime; }

    /// Runs one frame of `deltaTime` seconds (see Component for the order of the steps).
    void Tick(float deltaTime);
    /// How fast game time runs against the clock: 0 pauses the game (no sliding, no physics,
    /// no countdowns) while input, the UI and drawing go on; 1 is normal speed.
    void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    float TimeScale() const { return timeScale; }
    /// Runs frames of `deltaTime` until `seconds` have passed on the clock (paused or not).
    void RunFor(double seconds, float deltaTime);
    void Step(int frames, float deltaTime);

    // --- scenes ---
    /// The permanent scene, built from the setup registered as `name`.
    Scene& LoadMainScene(const std::string& name);
    Scene* MainScene() const { return mainScene; }
    void SetLoadMode(SceneLoadMode mode) { loadMode = mode; }
    /// Starts building the registered scene beside the loaded ones; null when no setup has that name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Starts unloading the first loaded scene of that name; null when none is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Scene* GetLoadedScene(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes; }

    /// First active object with this name among the loaded scenes, depth first, or null.
    GameObject* Find(std::string_view name) const;
    /// First active and enabled component of type T among the loaded scenes, or null.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& scene : scenes) {
            if (!scene->IsLoaded()) continue;
            for (const auto& root : scene->roots) {
                std::vector<T*> found;
                root->GetComponentsInChildren(found);
                for (T* t : found) {
                    if (t->Enabled()) return t;
                }
            }
        }
        return nullptr;
    }

    // --- templates and destruction ---
    /// A new object built from the template at `path`, under `parent` (or a root of `scene`).
    GameObject* Instantiate(const std::string& path, GameObject* parent);
    GameObject* Instantiate(const std::string& path, Scene& scene);
    /// Marks an object and its subtree; they are destroyed at the end of this frame.
    void Destroy(GameObject* object);

    // --- subsystems ---
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        subsystems.push_back(std::move(subsystem));
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        for (const auto& s : subsystems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // --- lists kept as things change, instead of walks of the scenes ---
    /// Active and enabled components of kind T, for the kinds that list themselves (canvases,
    /// meshes, sprites, lights).
    template <class T>
    ActiveList<T>& Active() {
        return activeLists.Of<T>();
    }
    /// Changes whenever an object gets a new parent (orders derived from the tree go stale).
    std::uint64_t HierarchyVersion() const { return hierarchyVersion; }
    /// Frame routines alive (running or waiting).
    size_t RoutineCount() const;

private:
    // What objects and components tell their engine; nothing else calls these.
    friend class GameObject;
    friend class Component;
    void HierarchyChanged() { ++hierarchyVersion; }
    void ComponentAttached(Component& component);
    /// The component became active and enabled: it starts at the next frame start if it has not.
    void ComponentReady(Component& component);
    /// A paused component's Update is called again from the next Update pass on.
    void ResumeUpdates(Component& component);
    void ObjectActivationChanged(GameObject& object);
    RoutineId AdoptRoutine(Component& owner, Routine::Handle handle);
    void StopRoutine(const Component& owner, RoutineId id);
    void StopAllRoutines(const Component& owner);
    /// Build scopes delay Awake until the whole scene or template exists.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();
    friend class PhysicsWorld;
    /// Calls OnCollisionEnter on every active component of `target` (the physics world's contacts).
    void DispatchCollision(GameObject& target, const Collision& collision);

    struct RoutineRecord {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle handle;
        double wakeTime;
        std::uint64_t suspendedFrame;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    struct PendingSceneOp {
        bool load;
        std::string name;
        Scene* scene; // the scene to unload
        std::shared_ptr<AsyncOperation> op;
    };

    void runFixedSteps(float deltaTime);
    void runStarts();
    void runUpdates(std::vector<Component*>& list, unsigned hook);
    void compactHookLists();
    void relist(Component& component);
    void mergeRelisted();
    void runRoutines();
    void applySceneOps();
    void applySceneOp(PendingSceneOp& op);
    void destroyMarked();
    void markSubtree(GameObject& object);
    void callOnDestroy(GameObject& object);
    void awakeIfReady(Component& component);
    void scheduleAfterStep(RoutineRecord& record);
    void finishRoutine(RoutineRecord& record);
    Scene& buildScene(const std::string& name);
    GameObject* instantiateInto(const std::string& path, Scene& scene, GameObject* parent);

    struct RegisteredScene {
        SceneSetup setup;
        std::uint64_t registration = 0;
    };

    std::map<std::string, RegisteredScene> sceneSetups;
    std::uint64_t lastSceneRegistration = 0;
    std::map<std::string, TemplateSetup> templateSetups;
    Services services;
    Screen screen;
    FrameTime time;
    float timeScale = 1;
    double fixedAccumulator = 0;
    SceneLoadMode loadMode = SceneLoadMode::NextFrame;
    Scene* mainScene = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<std::unique_ptr<Scene>> unloadingScenes;
    std::vector<PendingSceneOp> pendingSceneOps;
    std::vector<Component*> components; // creation order; null entries are compacted
    // Components whose Update, LateUpdate or FixedUpdate may do something, in creation order.
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    std::vector<Component*> fixedUpdaters;
    bool hookListsDirty = false;
    std::vector<Component*> pendingStarts; // active and enabled, not started yet
    std::vector<Component*> relisted;      // to go back on the hook lists before the next pass
    std::vector<Component*> pendingAwakes; // created during a build
    std::vector<GameObject*> destroyQueue;
    std::vector<RoutineRecord> routines;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    ActiveLists activeLists;
    std::uint64_t hierarchyVersion = 0;
    std::uint64_t nextRoutineId = 1;
    int buildDepth = 0;
    bool componentsDirty = false;
    size_t removedComponents = 0; // holes in `components` since its last sweep
    bool inRoutineStep = false;
};

} // namespace vorlix
