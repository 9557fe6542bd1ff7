#pragma once

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorlix {

class Component;
class Engine;
class Scene;

/// A node of a scene: a name, a transform, an active flag, owned children and owned
/// components. Created through Scene::CreateObject or CreateChild; destroyed through
/// Engine::Destroy, which takes effect at the end of the frame.
class GameObject final : public Object {
public:
    GameObject(std::string name, Scene& scene, GameObject* parent);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }

    Scene& GetScene() const { return *scene; }
    Engine& GetEngine() const;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activation reaches the whole subtree; components that become active for the first
    /// time are created (Awake) now and started at the next frame start.
    void SetActive(bool active);

    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject* GetChild(size_t index) const { return children[index].get(); }
    /// New child object, active, at the parent's origin.
    GameObject& CreateChild(std::string childName);
    /// Moves this object (and ownership of it) under another parent; null makes it a root of its scene.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    /// A descendant by relative path ("3d/tower"), or null.
    GameObject* Find(std::string_view path) const;
    /// First descendant (depth first) with this name, or null.
    GameObject* FindInDescendants(std::string_view childName) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from vorlix::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    /// The first component of type T (or derived from T) on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    /// First T on this object or below it (depth first); inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children) {
            if (auto* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children) child->GetComponentsInChildren(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool IsDestroyRequested() const { return destroyRequested; }

private:
    friend class Engine;
    friend class Scene;

    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy();
    std::unique_ptr<GameObject> detachChild(GameObject* child);

    std::string name;
    Transform xform;
    Scene* scene;
    GameObject* parent;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyRequested = false;
};

} // namespace vorlix
