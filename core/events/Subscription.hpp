#pragma once

#include <memory>
#include <utility>

namespace vorlix {

/// One handler's place in one event's list, owned by whoever subscribed it (see
/// `Event::Connect`). Releasing it (Reset, or the handle's end with its owner) takes the
/// handler off the list, and a raise already under way no longer calls it either: its owner
/// is going. Safe to release after the event itself is gone. Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { take(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            take(other);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    /// Unsubscribes now; nothing happens when this handle holds no subscription.
    void Reset() {
        if (!connected) return;
        *connected = false;
        if (std::shared_ptr<void> list = event.lock()) remove(list.get(), connected.get());
        event.reset();
        connected.reset();
        remove = nullptr;
    }

    /// Whether this handle still holds its subscription (the handler may have been taken off
    /// by a plain Unsubscribe meanwhile).
    bool Holds() const { return connected != nullptr; }

private:
    template <class... Args>
    friend class Event;
    using Remove = void (*)(void* event, const bool* connected);

    Subscription(std::weak_ptr<void> list, std::shared_ptr<bool> flag, Remove removeFn)
        : event(std::move(list)), connected(std::move(flag)), remove(removeFn) {}

    void take(Subscription& other) {
        event = std::move(other.event);
        connected = std::move(other.connected);
        remove = std::exchange(other.remove, nullptr);
    }

    std::weak_ptr<void> event;
    // True while subscribed; the list's entry shares it, and its address names the entry.
    std::shared_ptr<bool> connected;
    Remove remove = nullptr;
};

} // namespace vorlix
