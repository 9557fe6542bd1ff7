#pragma once

#include "engine/scene/Math.hpp"

#include <nlohmann/json.hpp>

namespace vorlix {

class Engine;
class GameObject;
class PhysicsWorld;

/// The loaded scenes as JSON: each scene's object trees with names, active flags, world
/// positions, local scales, label texts, button states and whether rigid bodies sleep, for
/// scripts and for people reading what a run left behind.
class SceneDump {
public:
    static nlohmann::json Scenes(const Engine& engine);
    /// One object and its children; `physics` answers whether bodies sleep (none: not told).
    static nlohmann::json Object(const GameObject& object, const PhysicsWorld* physics = nullptr);

    /// A float as the shortest decimal that reads back as the same float (0.1, not
    /// 0.10000000149011612); -0 as 0.
    static double Number(float value);
    static nlohmann::json Vector(const Vector3& value);
};

} // namespace vorlix
