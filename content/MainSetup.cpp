#include "content/Setups.hpp"

#include "content/Content.hpp"
#include "platform/scene/Engine.hpp"

namespace vorlix::content {

void RegisterMainScene() {
    Engine::RegisterScene(MAIN_SCENE, [](Scene& scene) { scene.CreateObject("Main"); });
}

} // namespace vorlix::content
