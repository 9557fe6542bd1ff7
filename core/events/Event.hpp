#pragma once

#include "core/events/Delegate.hpp"
#include "platform/compat/AtomicSharedPtr.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace vorlix {

class EventCenter;

/// One named event of the bus: an ordered list of handlers taking `Args...`.
/// The list is an immutable value; subscribing and unsubscribing build a new list and swap it
/// in with compare-and-swap, so a raise that already holds the old list is never disturbed and
/// two subscriptions racing each other never lose one another. Only `EventCenter` raises.
template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;
    using List = std::vector<Handler>;

    Event() : handlers(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `method` of `object` to the list; the same handler may stand in it more than once.
    template <class T, class Method>
    void Subscribe(T* object, Method method) {
        Subscribe(Handler(object, method));
    }

    void Subscribe(const Handler& handler) {
        replace([&](const List& current) {
            auto next = std::make_shared<List>(current);
            next->push_back(handler);
            return next;
        });
    }

    /// Removes the most recently added handler equal to this one; nothing happens when none is there.
    template <class T, class Method>
    void Unsubscribe(T* object, Method method) {
        Unsubscribe(Handler(object, method));
    }

    void Unsubscribe(const Handler& handler) {
        replace([&](const List& current) -> std::shared_ptr<List> {
            auto found = std::find(current.rbegin(), current.rend(), handler);
            if (found == current.rend()) return nullptr;
            auto next = std::make_shared<List>(current);
            next->erase(next->begin() + (std::distance(found, current.rend()) - 1));
            return next;
        });
    }

    /// The number of handlers now in the list.
    std::size_t Count() const { return handlers.load()->size(); }

    /// The list as it stands now (a snapshot that later changes do not touch).
    std::shared_ptr<const List> Handlers() const { return handlers.load(); }

private:
    friend class EventCenter;

    // Calls every handler of the list as it stood when the raise began, in order. Handlers may
    // subscribe, unsubscribe and raise (nested) freely: they change only later raises.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = handlers.load();
        for (const Handler& handler : *snapshot) handler(args...);
    }

    // `build` returns the new list, or null for "leave the list as it is"; retried until no
    // other change slipped in between the read and the swap.
    template <class Build>
    void replace(Build build) {
        std::shared_ptr<const List> current = handlers.load();
        for (;;) {
            std::shared_ptr<const List> next = build(*current);
            if (!next) return;
            if (handlers.compare_exchange_weak(current, next)) return;
        }
    }

    AtomicSharedPtr<const List> handlers;
};

} // namespace vorlix
