#pragma once

#include <memory>

namespace vorlix {

/// Base of scene objects and components: something that can be destroyed while others
/// still refer to it. A `Ref` to it can always tell whether it still exists.
class Object {
public:
    virtual ~Object() { *alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Shared flag that turns false when the object is destroyed.
    std::shared_ptr<const bool> Liveness() const { return alive; }

protected:
    Object() = default;

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// Non-owning reference that knows when its target is gone: `Get()` is null once the
/// object or component has been destroyed (at the end of the frame of its `Destroy`).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), alive(target ? target->Liveness() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr(other.Get()), alive(other.Get() ? other.Get()->Liveness() : nullptr) {}

    T* Get() const { return alive && *alive ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr = nullptr;
    std::shared_ptr<const bool> alive;
};

} // namespace vorlix
