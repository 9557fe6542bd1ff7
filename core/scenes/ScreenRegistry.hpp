#pragma once

#include "core/scenes/VorlixScene.hpp"
#include "core/types/SceneType.hpp"
#include "engine/scene/GameObject.hpp"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vorlix {

class Engine;
class Scene;

/// The screens of an engine, each joined to its SceneType by one registration, made by the layer
/// that owns the screen (a new screen is registered by its own setup; nothing here lists them):
/// the sub-scene is named after the type ("Title"), its root object is made by the registration
/// and named after the type followed by SCENE_SUFFIX ("TitleScene"), and the setup puts the
/// screen component on that root. The game controller finds a loaded screen by these names.
class ScreenRegistry {
public:
    /// Follows the type in the name of a screen's root object.
    static constexpr std::string_view SCENE_SUFFIX = "Scene";
    /// Fills a screen's sub-scene; `root` is its root object, already made and named.
    using Setup = std::function<void(Scene& scene, GameObject& root)>;

    /// Registers the screen of `type` with `engine`, in place of any earlier one; `setup` adds
    /// the `Screen` component to the root with the rest of the screen.
    template <class Screen>
    requires std::derived_from<Screen, VorlixScene>
    static void Register(Engine& engine, SceneType type, Setup setup) {
        const HasScreen hasScreen = [](const GameObject& root) { return root.GetComponent<Screen>() != nullptr; };
        add(engine, type, std::move(setup), hasScreen);
    }

    /// The name of the root object of `type`'s sub-scene: "TitleScene" for SceneType::Title.
    static std::string RootName(SceneType type);

    /// What would keep the game controller from finding a screen by its name: each scene
    /// registered under a screen's name (one of GAME_SCREENS, or one registered through Register)
    /// other than through Register (directly with the engine,
    /// or after Register), so that its root object may be named otherwise. One message naming
    /// each and the fix; empty when there is none.
    static std::string Mismatches(const Engine& engine);

private:
    friend class Engine; // each engine keeps its own
    ScreenRegistry() = default;

    using HasScreen = bool (*)(const GameObject& root);
    static void add(Engine& engine, SceneType type, Setup setup, HasScreen hasScreen);

    // Scene name -> the Engine::SceneRegistration that Register made for it.
    std::map<std::string, std::uint64_t> registrations;
};

} // namespace vorlix
