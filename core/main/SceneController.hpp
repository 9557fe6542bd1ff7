#pragma once

#include "core/types/SceneType.hpp"
#include "engine/scene/Component.hpp"

#include <functional>
#include <memory>

namespace vorlix {

class AsyncOperation;

/// Loads and unloads the screens' sub-scenes beside the permanent main scene. Only the game
/// controller calls it.
class SceneController : public Component {
public:
    /// Called with true once the operation has finished.
    using Callback = std::function<void(bool isComplete)>;

    /// Starts loading the sub-scene named after `target` beside the loaded ones; `callback(true)`
    /// comes when it is done, within this call when the engine finishes at once. A name with no
    /// registered scene never calls back.
    void LoadSubScene(SceneType target, Callback callback);
    /// Starts unloading the sub-scene named after `target`; `callback(true)` when done. When no
    /// such sub-scene is loaded (its load is still under way, say) the request comes to nothing
    /// and never calls back.
    void UnloadSubScene(SceneType target, Callback callback);

private:
    Routine waitFor(std::shared_ptr<AsyncOperation> operation, Callback callback);
};

} // namespace vorlix
