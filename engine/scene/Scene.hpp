#pragma once

#include "engine/scene/GameObject.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {

class Engine;

/// A named scene: the permanent main scene or a sub-scene loaded beside it. Owns its root objects.
class Scene {
public:
    Scene(std::string sceneName, Engine& ownerEngine) : name(std::move(sceneName)), engine(&ownerEngine) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    Engine& GetEngine() const { return *engine; }

    /// A new active root object of this scene.
    GameObject& CreateObject(std::string objectName);
    size_t RootCount() const { return roots.size(); }
    GameObject* GetRoot(size_t index) const { return roots[index].get(); }
    /// First object with this name, depth first through the roots; only active ones unless asked.
    GameObject* FindObject(std::string_view objectName, bool includeInactive = false) const;

    bool IsLoaded() const { return loaded; }

private:
    friend class Engine;
    friend class GameObject;

    std::string name;
    Engine* engine;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool loaded = false;
};

/// Builds a scene's objects; registered by name in content/.
using SceneSetup = std::function<void(Scene&)>;
/// Builds a template's objects below a fresh root object; registered by resource path in content/.
using TemplateSetup = std::function<void(GameObject& root)>;

/// Progress of a scene load or unload; polled once per frame by whoever asked.
class AsyncOperation {
public:
    bool IsDone() const { return done; }

private:
    friend class Engine;
    bool done = false;
};

} // namespace vorlix
