/*
 * Walks the loaded scenes from their roots down and builds one nested JSON value, Object calling
 * itself for the children. Nothing in the scene is changed.
 */
#include "platform/automation/SceneDump.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"

namespace vorlix {

nlohmann::json SceneDump::Object(const GameObject& object) {
    nlohmann::json out;
    out["name"] = object.Name();
    out["active"] = object.ActiveSelf();
    out["shown"] = object.ActiveInHierarchy();
    // The key is left out when the object has no Text; the same goes for a missing Button and for
    // missing children, so a reader must test for the key first.
    if (auto* text = object.GetComponent<Text>()) out["text"] = text->GetText();
    if (auto* button = object.GetComponent<Button>()) out["interactable"] = button->IsInteractable();
    if (object.ChildCount() > 0) {
        nlohmann::json children = nlohmann::json::array();
        for (size_t i = 0; i < object.ChildCount(); ++i) children.push_back(Object(*object.GetChild(i)));
        out["children"] = std::move(children);
    }
    return out;
}

nlohmann::json SceneDump::Scenes(const Engine& engine) {
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& scene : engine.LoadedScenes()) {
        nlohmann::json objects = nlohmann::json::array();
        for (size_t i = 0; i < scene->RootCount(); ++i) objects.push_back(Object(*scene->GetRoot(i)));
        // The object list is moved in, which spares a copy of the whole tree.
        scenes.push_back({{"name", scene->Name()}, {"main", scene.get() == engine.MainScene()}, {"objects", std::move(objects)}});
    }
    return scenes;
}

} // namespace vorlix
