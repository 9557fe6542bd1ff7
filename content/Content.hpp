#pragma once

namespace vorlix {
class Engine;
}

namespace vorlix::content {

/// Name of the permanent scene's setup.
inline constexpr const char* MAIN_SCENE = "Main";

/// Registers every scene setup and object template of the game with `engine`.
void RegisterContent(Engine& engine);

} // namespace vorlix::content
