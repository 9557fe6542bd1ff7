#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Object.hpp"

namespace vorlix {

/// Base of a scene component of which one instance is expected. `Instance()` finds it among
/// the loaded scenes on first use and again after the held one was destroyed (a new engine in
/// a test, a reloaded main scene); it never creates one.
template <class T>
class Singleton : public Component {
public:
    /// The held instance, or the first active and enabled T of the loaded scenes; null when none.
    static T* Instance() {
        if (T* held = instance.Get()) return held;
        instance = nullptr;
        if (!Engine::HasCurrent()) return nullptr;
        instance = Ref<T>(Engine::Current().template FindObjectOfType<T>());
        return instance.Get();
    }

protected:
    Singleton() = default;

private:
    inline static Ref<T> instance;
};

} // namespace vorlix
