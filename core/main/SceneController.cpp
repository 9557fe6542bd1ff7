#include "core/main/SceneController.hpp"

#include "engine/scene/Engine.hpp"

#include <string>
#include <utility>

namespace vorlix {

void SceneController::LoadSubScene(SceneType target, Callback callback) {
    auto operation = GetEngine().LoadSceneAsync(std::string(ToString(target)));
    if (!operation) return; // no such scene: the change stops here
    StartRoutine(waitFor(std::move(operation), std::move(callback)));
}

void SceneController::UnloadSubScene(SceneType target, Callback callback) {
    auto operation = GetEngine().UnloadSceneAsync(std::string(ToString(target)));
    if (!operation) return; // not loaded: nothing to wait for
    StartRoutine(waitFor(std::move(operation), std::move(callback)));
}

Routine SceneController::waitFor(std::shared_ptr<AsyncOperation> operation, Callback callback) {
    // Asked at once (the engine may have finished inside the request), then once a frame.
    while (!operation->IsDone()) co_await NextFrame{};
    if (callback) callback(true);
}

} // namespace vorlix
