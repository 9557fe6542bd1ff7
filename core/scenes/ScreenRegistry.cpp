/*
 * Registers each screen's scene with the engine under a builder that makes the named root, runs
 * the setup on it and checks the result. The registration number the engine returns is kept per
 * scene name in the engine's own ScreenRegistry service. Mismatches later compares those numbers
 * with the engine's current ones to find screen names that something else has registered.
 */
#include "core/scenes/ScreenRegistry.hpp"

#include "engine/scene/Engine.hpp"
#include "platform/system/Debug.hpp"

namespace vorlix {

std::string ScreenRegistry::RootName(SceneType type) {
    std::string name(ToString(type));
    name.append(SCENE_SUFFIX);
    return name;
}

void ScreenRegistry::add(Engine& engine, SceneType type, Setup setup, HasScreen hasScreen) {
    const std::string sceneName(ToString(type));
    const std::uint64_t registration = engine.RegisterScene(sceneName, [type, setup = std::move(setup),
                                                                        hasScreen](Scene& scene) {
        GameObject& root = scene.CreateObject(RootName(type));
        setup(scene, root);
        // Checked only after the setup, which is what puts the component on the root; a failure is
        // logged and the scene is left as built.
        if (!hasScreen(root)) {
            std::string line = "ScreenRegistry: the setup of the ";
            line.append(ToString(type)).append(" screen put no screen component of the registered kind on ");
            Debug::Log(line + root.Name() + "; the screen will not start");
        }
    });
    // A repeated registration overwrites the old number, so the entry follows the latest one made
    // here.
    engine.Service<ScreenRegistry>().registrations[sceneName] = registration;
}

std::string ScreenRegistry::Mismatches(const Engine& engine) {
    const ScreenRegistry* registry = engine.FindService<ScreenRegistry>();
    const auto registeredAsScreen = [&](const std::string& name) {
        if (!registry) return false;
        const auto found = registry->registrations.find(name);
        // If Register got 5 for a name and a direct registration then made it 6, the stored 5 no
        // longer matches and the name is reported.
        return found != registry->registrations.end() && found->second == engine.SceneRegistration(name);
    };
    // A screen's name: one of the game's own, or one that some layer registered as its screen.
    const auto isScreenName = [&](const std::string& name) {
        for (const SceneType screen : GAME_SCREENS)
            if (screen.Name() == name) return true;
        // The entry stays after a direct registration replaces it, so a screen outside
        // GAME_SCREENS is still recognised here.
        return registry && registry->registrations.contains(name);
    };
    std::string message;
    for (const std::string& name : engine.SceneNames()) {
        if (!isScreenName(name) || registeredAsScreen(name)) continue;
        if (!message.empty()) message += "; ";
        message += "the scene '" + name +
                   "' is a screen's but was not registered as one, so its root object need not be " + name +
                   std::string(SCENE_SUFFIX) +
                   ": register it with ScreenRegistry::Register<TheScreen>(engine, SceneType::" + name + ", setup)";
    }
    return message;
}

} // namespace vorlix
