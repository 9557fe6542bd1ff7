#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Object.hpp"

namespace vorlix {

/// Base of a scene component of which one instance is expected in an engine. `In(engine)` finds
/// it among that engine's loaded scenes on first use and again after the held one was destroyed
/// (a reloaded main scene); it never creates one. Each engine holds its own.
template <class T>
class Singleton : public Component {
public:
    /// The held instance of `engine`, or the first active and enabled T of its loaded scenes;
    /// null when there is none. A component asks `In(GetEngine())`.
    static T* In(Engine& engine) {
        Ref<T>& instance = engine.Service<Held>().instance;
        if (T* held = instance.Get()) return held;
        instance = Ref<T>(engine.template FindObjectOfType<T>());
        return instance.Get();
    }

protected:
    Singleton() = default;

private:
    // The engine's `instance`.
    struct Held {
        Ref<T> instance;
    };
};

} // namespace vorlix
