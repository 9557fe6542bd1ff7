/*
 * Creates a scene's root objects and searches its object trees by name.
 */
#include "engine/scene/Scene.hpp"

namespace vorlix {

GameObject& Scene::CreateObject(std::string objectName) {
    // The object lives on the heap, so the returned reference survives later growth of roots.
    roots.push_back(std::make_unique<GameObject>(std::move(objectName), *this, nullptr));
    return *roots.back();
}

namespace {
GameObject* findIn(GameObject& object, std::string_view name, bool includeInactive) {
    // An inactive object hides its whole subtree.
    if (!includeInactive && !object.ActiveInHierarchy()) return nullptr;
    // An object awaiting destruction is passed over, yet its children are still searched.
    if (object.Name() == name && !object.IsDestroyRequested()) return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* found = findIn(*object.GetChild(i), name, includeInactive)) return found;
    }
    return nullptr;
}
} // namespace

GameObject* Scene::FindObject(std::string_view objectName, bool includeInactive) const {
    for (const auto& root : roots) {
        if (auto* found = findIn(*root, objectName, includeInactive)) return found;
    }
    return nullptr;
}

} // namespace vorlix
