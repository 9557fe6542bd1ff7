/*
 * Keeps the tree of scene objects: each object owns its children and components through unique
 * pointers, and the raw parent and scene pointers lead back up. Activation flows down this tree,
 * combining an object's own flag with its parent's effective state. Changes of activation,
 * parentage and components are reported to the engine reached through the scene.
 */
#include "engine/scene/GameObject.hpp"

#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <cassert>

namespace vorlix {

GameObject::GameObject(std::string objectName, Scene& ownerScene, GameObject* parentObject)
    : name(std::move(objectName)), xform(*this), scene(&ownerScene), parent(parentObject) {
    // A child made under an inactive parent starts inactive, and no activation change is reported
    // for it.
    activeInHierarchy = parent ? parent->activeInHierarchy : true;
}

GameObject::~GameObject() {
    // Children go first so that every component is deleted while its ancestors still exist.
    children.clear();
    components.clear();
}

Engine& GameObject::GetEngine() const { return scene->GetEngine(); }

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    const bool now = activeSelf && (!parent || parent->activeInHierarchy);
    // An unchanged result ends the walk here: below an object that is itself switched off, nothing
    // can change.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    GetEngine().ObjectActivationChanged(*this);
    for (auto& child : children) child->refreshActiveInHierarchy();
}

GameObject& GameObject::CreateChild(std::string childName) {
    children.push_back(std::make_unique<GameObject>(std::move(childName), *scene, this));
    return *children.back();
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    // From the back: what goes is most often what came last (a piece beside a tall tower).
    auto back = std::find_if(children.rbegin(), children.rend(), [&](const auto& c) { return c.get() == child; });
    if (back == children.rend()) return nullptr;
    // A reverse iterator's base lies one past its element, hence the step: for index 2 of 3,
    // base() is 3 and next(back).base() is 2.
    auto it = std::next(back).base();
    std::unique_ptr<GameObject> owned = std::move(*it);
    children.erase(it);
    return owned;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Walking up from the new parent finds cycles, which would leave the subtree owning itself;
    // with asserts compiled out, the call does nothing.
    for (GameObject* p = newParent; p; p = p->parent) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    // The world pose must be read before relinking, while the old ancestors still define it.
    const Vector3 worldPos = xform.Position();
    const Quaternion worldRot = xform.Rotation();
    const Vector3 worldScale = xform.LossyScale();

    std::unique_ptr<GameObject> self;
    if (parent) {
        self = parent->detachChild(this);
    } else {
        auto& roots = scene->roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == this; });
        if (it == roots.end()) return;
        self = std::move(*it);
        roots.erase(it);
    }
    parent = newParent;
    if (newParent) {
        scene = newParent->scene;
        newParent->children.push_back(std::move(self));
    } else {
        scene->roots.push_back(std::move(self));
    }
    xform.Changed();
    GetEngine().HierarchyChanged();
    if (worldPositionStays) {
        xform.SetPosition(worldPos);
        xform.SetRotation(worldRot);
        const Vector3 parentScale = parent ? parent->xform.LossyScale() : Vector3(1, 1, 1);
        // Local scale is the world scale with the parent's divided out: world 2 under a parent of
        // 4 gives 0.5.
        xform.SetLocalScale(worldScale / parentScale);
    }
    // Runs last, so the engine hears of an activation change only once the new links and pose are
    // in place.
    refreshActiveInHierarchy();
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = xform.Find(path);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::FindInDescendants(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) return child.get();
        if (auto* found = child->FindInDescendants(childName)) return found;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner = this;
    // Taken before the move, which leaves the pointer null.
    Component& ref = *component;
    components.push_back(std::move(component));
    GetEngine().ComponentAttached(ref);
}

} // namespace vorlix
