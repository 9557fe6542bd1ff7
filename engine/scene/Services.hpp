#pragma once

#include "engine/scene/TypeSlot.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace vorlix {

/// What an engine keeps for the code of its scenes, one object of each type (the event bus, the
/// ads SDK, the settings store, ...), so that two engines in one process share none of it.
/// Destroyed in the reverse order of their making.
class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    template <class T>
    T* Find() const {
        const std::size_t slot = detail::typeSlot<T>();
        if (slot >= slots.size() || !slots[slot]) return nullptr;
        return static_cast<Held<T>&>(*slots[slot]).value.get();
    }

    /// Puts `service` in place of the one of its type, which goes first.
    template <class T>
    T& Put(std::unique_ptr<T> service) {
        const std::size_t slot = detail::typeSlot<T>();
        if (slot >= slots.size()) slots.resize(slot + 1);
        if (slots[slot]) std::erase(order, slot);
        slots[slot].reset();
        auto held = std::make_unique<Held<T>>();
        held->value = std::move(service);
        T& ref = *held->value;
        slots[slot] = std::move(held);
        order.push_back(slot);
        return ref;
    }

    void Clear() {
        while (!order.empty()) {
            const std::size_t slot = order.back();
            order.pop_back();
            slots[slot].reset();
        }
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Held final : Slot {
        std::unique_ptr<T> value;
    };

    std::vector<std::unique_ptr<Slot>> slots; // by type slot
    std::vector<std::size_t> order;           // slots in the order they were filled
};

} // namespace vorlix
