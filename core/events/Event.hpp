#pragma once

#include "core/events/Delegate.hpp"
#include "core/events/Subscription.hpp"
#include "engine/scene/Object.hpp"
#include "platform/compat/AtomicSharedPtr.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace vorlix {

namespace detail {
struct EventRaise;
}

/// One named event of the bus: an ordered list of handlers taking `Args...`.
/// The list is an immutable value; subscribing and unsubscribing build a new list and swap it
/// in with compare-and-swap, so a raise that already holds the old list is never disturbed and
/// two subscriptions racing each other never lose one another. Only the bus raises.
///
/// A destroyed subscriber is never called: a scene object or component that subscribed is
/// skipped once it is gone (and dropped at the list's next change), as is a handler whose
/// `Subscription` has been released.
template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;
    struct Entry {
        Handler handler;
        /// The subscriber's liveness when it is a scene object or component, else null.
        std::shared_ptr<const bool> subscriberAlive;
        /// Shared with the Subscription that owns this entry; null for a plain Subscribe.
        std::shared_ptr<const bool> connected;

        bool Callable() const { return (!subscriberAlive || *subscriberAlive) && (!connected || *connected); }
    };
    using List = std::vector<Entry>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `method` of `object` to the list; the same handler may stand in it more than once.
    template <class T, class Method>
    void Subscribe(T* object, Method method) {
        add(entryFor(object, method));
    }

    void Subscribe(const Handler& handler) { add(Entry{handler, nullptr, nullptr}); }

    /// Subscribes as Subscribe does and returns the handle that unsubscribes it again when it is
    /// released; the owner keeps the handle (usually in a `Subscriptions` member) so that the
    /// handler leaves with it.
    template <class T, class Method>
    [[nodiscard]] Subscription Connect(T* object, Method method) {
        Entry entry = entryFor(object, method);
        auto flag = std::make_shared<bool>(true);
        entry.connected = flag;
        add(std::move(entry));
        return Subscription(std::weak_ptr<void>(state), std::move(flag), &removeConnected);
    }

    /// Removes the most recently added handler equal to this one; nothing happens when none is there.
    template <class T, class Method>
    void Unsubscribe(T* object, Method method) {
        Unsubscribe(Handler(object, method));
    }

    void Unsubscribe(const Handler& handler) {
        state->replace([&](const List& current) -> std::shared_ptr<List> {
            auto found = std::find_if(current.rbegin(), current.rend(),
                                      [&](const Entry& entry) { return entry.handler == handler; });
            if (found == current.rend()) return nullptr;
            return without(current, &*found);
        });
    }

    /// The number of handlers in the list whose subscribers still exist.
    std::size_t Count() const {
        const std::shared_ptr<const List> list = state->handlers.load();
        return static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const Entry& entry) { return entry.Callable(); }));
    }

    /// The list as it stands now (a snapshot that later changes do not touch).
    std::shared_ptr<const List> Handlers() const { return state->handlers.load(); }

private:
    friend struct detail::EventRaise;

    // Calls every handler of the list as it stood when the raise began, in order. Handlers may
    // subscribe, unsubscribe and raise (nested) freely: they change only later raises.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = state->handlers.load();
        for (const Entry& entry : *snapshot) {
            if (entry.Callable()) entry.handler(args...);
        }
    }

    template <class T, class Method>
    static Entry entryFor(T* object, Method method) {
        Entry entry{Handler(object, method), nullptr, nullptr};
        if constexpr (std::is_base_of_v<Object, T>) entry.subscriberAlive = object->Liveness();
        return entry;
    }

    // A copy of `current` without `skip` and without the entries that can no longer be called.
    static std::shared_ptr<List> without(const List& current, const Entry* skip) {
        auto next = std::make_shared<List>();
        next->reserve(current.size());
        for (const Entry& entry : current) {
            if (&entry != skip && entry.Callable()) next->push_back(entry);
        }
        return next;
    }

    void add(Entry entry) {
        state->replace([&](const List& current) {
            std::shared_ptr<List> next = without(current, nullptr);
            next->push_back(entry);
            return next;
        });
    }

    struct State {
        AtomicSharedPtr<const List> handlers{std::make_shared<const List>()};

        // `build` returns the new list, or null for "leave the list as it is"; retried until
        // no other change slipped in between the read and the swap.
        template <class Build>
        void replace(Build build) {
            std::shared_ptr<const List> current = handlers.load();
            for (;;) {
                std::shared_ptr<const List> next = build(*current);
                if (!next) return;
                if (handlers.compare_exchange_weak(current, next)) return;
            }
        }
    };

    static void removeConnected(void* event, const bool* connected) {
        static_cast<State*>(event)->replace([&](const List& current) -> std::shared_ptr<List> {
            auto found = std::find_if(current.begin(), current.end(),
                                      [&](const Entry& entry) { return entry.connected.get() == connected; });
            if (found == current.end()) return nullptr;
            return without(current, &*found);
        });
    }

    // Shared so that a Subscription outliving the event finds it gone instead of dangling.
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace vorlix
