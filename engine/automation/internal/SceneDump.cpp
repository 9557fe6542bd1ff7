/*
 * Builds a JSON picture of the loaded scenes by walking each scene's root objects and, from them,
 * their children. Scenes fetches the physics world once and passes it down through Object, which
 * calls itself for each child. Floats of positions and scales go through Number, which keeps the
 * output short without losing precision.
 */
#include "engine/automation/internal/SceneDump.hpp"

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"

#include <cstdio>
#include <cstdlib>

namespace vorlix {

double SceneDump::Number(float value) {
    // Negative zero equals 0 as well, so it leaves here as plain 0.
    if (value == 0) return 0.0;
    // Nine significant digits always read back as the same float; most values need far fewer.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // The test is made as float, but the result is read as double: 0.1f passes with one digit
        // as "0.1", and strtod gives the double that JSON prints as 0.1 again. A NaN equals
        // nothing, so it fails all nine rounds.
        if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
    }
    return static_cast<double>(value); // not a number: JSON writes null
}

nlohmann::json SceneDump::Vector(const Vector3& value) {
    return nlohmann::json::array({Number(value.x), Number(value.y), Number(value.z)});
}

// The keys "text", "interactable", "sleeping" and "children" appear only when the object has the
// matching component or children, so a reader must expect them to be absent.
nlohmann::json SceneDump::Object(const GameObject& object, const PhysicsWorld* physics) {
    nlohmann::json out;
    out["name"] = object.Name();
    out["active"] = object.ActiveSelf();
    out["shown"] = object.ActiveInHierarchy();
    out["position"] = Vector(object.transform().Position());
    out["scale"] = Vector(object.transform().LocalScale());
    if (auto* text = object.GetComponent<Text>()) out["text"] = text->GetText();
    if (auto* button = object.GetComponent<Button>()) out["interactable"] = button->IsInteractable();
    if (object.GetComponent<Rigidbody>()) {
        // Null while the body is not in the simulation (before its first step, or taken out).
        const std::optional<bool> sleeping = physics ? physics->IsSleeping(object) : std::nullopt;
        // Three outcomes: true, false, or null when there is no physics world or it has no answer
        // for this object.
        out["sleeping"] = sleeping ? nlohmann::json(*sleeping) : nlohmann::json(nullptr);
    }
    if (object.ChildCount() > 0) {
        nlohmann::json children = nlohmann::json::array();
        for (size_t i = 0; i < object.ChildCount(); ++i) children.push_back(Object(*object.GetChild(i), physics));
        out["children"] = std::move(children);
    }
    return out;
}

nlohmann::json SceneDump::Scenes(const Engine& engine) {
    // May be null in an engine without physics; the rigid bodies then get "sleeping": null.
    const PhysicsWorld* physics = engine.GetSubsystem<PhysicsWorld>();
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& scene : engine.LoadedScenes()) {
        nlohmann::json objects = nlohmann::json::array();
        for (size_t i = 0; i < scene->RootCount(); ++i) objects.push_back(Object(*scene->GetRoot(i), physics));
        // "main" compares addresses, not names, so two scenes of one name are still told apart.
        scenes.push_back(
            {{"name", scene->Name()}, {"main", scene.get() == engine.MainScene()}, {"objects", std::move(objects)}});
    }
    return scenes;
}

} // namespace vorlix
