#pragma once

namespace vorlix {

/// Told when something it watches changes: a transform that moves in the world, a component
/// field that gets a new value. The physics world's bodies are watchers, so that a tower of
/// still blocks is looked at only when one of them changes.
class ChangeWatcher {
public:
    virtual void Changed() = 0;

protected:
    ~ChangeWatcher() = default;
};

/// A component field that tells its component's watcher when it gets a new value. It reads as
/// the value and is assigned as the value (`collider.Size = ...`, `rb->IsKinematic = true`,
/// `collider.Size *= scale`); `Get()` reaches the value's own members (`Size.Get().x`).
template <class T>
class Watched {
public:
    /// `watcher` is where the component keeps its watcher (null while nobody watches).
    Watched(ChangeWatcher* const* watcherSlot, T initial) : value(initial), watcher(watcherSlot) {}
    Watched(const Watched&) = delete;

    Watched& operator=(const T& v) {
        if (!(v == value)) {
            value = v;
            if (*watcher) (*watcher)->Changed();
        }
        return *this;
    }
    Watched& operator=(const Watched& other) {
        if (this != &other) *this = other.value;
        return *this;
    }
    template <class U>
    Watched& operator*=(const U& factor) {
        return *this = T(value * factor);
    }
    template <class U>
    Watched& operator+=(const U& term) {
        return *this = T(value + term);
    }

    operator const T&() const { return value; }
    const T& Get() const { return value; }

    friend bool operator==(const Watched& a, const T& b) { return a.value == b; }

private:
    T value;
    ChangeWatcher* const* watcher;
};

} // namespace vorlix
