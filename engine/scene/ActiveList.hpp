#pragma once

#include "engine/scene/TypeSlot.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorlix {

/// Base of the engine's lists of active components of one kind.
class ActiveListBase {
public:
    virtual ~ActiveListBase() = default;
};

/// The components of kind T that are active and enabled now, kept by T's OnEnable and
/// OnDisable, so that a system reads them without walking the scenes. T holds the slot:
/// `size_t activeSlot` (friend ActiveList<T>). The order is not kept: a removal moves the last
/// one into the gap. Version() changes with every addition and removal.
template <class T>
class ActiveList final : public ActiveListBase {
public:
    void Add(T& item) {
        item.activeSlot = items.size();
        items.push_back(&item);
        ++version;
    }
    void Remove(T& item) {
        const size_t slot = item.activeSlot;
        if (slot >= items.size() || items[slot] != &item) return;
        items[slot] = items.back();
        items[slot]->activeSlot = slot;
        items.pop_back();
        ++version;
    }
    const std::vector<T*>& Items() const { return items; }
    std::uint64_t Version() const { return version; }

private:
    std::vector<T*> items;
    std::uint64_t version = 0;
};

/// The engine's active lists, one per kind, made when first asked for.
class ActiveLists {
public:
    template <class T>
    ActiveList<T>& Of() {
        const size_t kind = detail::typeSlot<T>();
        if (kind >= lists.size()) lists.resize(kind + 1);
        if (!lists[kind]) lists[kind] = std::make_unique<ActiveList<T>>();
        return static_cast<ActiveList<T>&>(*lists[kind]);
    }

private:
    std::vector<std::unique_ptr<ActiveListBase>> lists;
};

} // namespace vorlix
