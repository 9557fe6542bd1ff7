#pragma once

#include <nlohmann/json.hpp>

namespace vorlix {

class Engine;
class GameObject;

/// The loaded scenes as JSON: each scene's object trees with names, active flags, label
/// texts and button states, for scripts and for people reading what a run left behind.
class SceneDump {
public:
    static nlohmann::json Scenes(const Engine& engine);
    static nlohmann::json Object(const GameObject& object);
};

} // namespace vorlix
