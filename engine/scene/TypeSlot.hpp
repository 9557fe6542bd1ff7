#pragma once

#include <atomic>
#include <cstddef>

namespace vorlix::detail {

inline std::size_t nextTypeSlot() {
    // Process-wide, so that a type has the same slot in every engine.
    static std::atomic<std::size_t> next{0};
    return next++;
}

/// A small number for each type, the same in every engine, without run-time type information:
/// the index of the type's entry in an engine's tables (active lists, services).
template <class T>
std::size_t typeSlot() {
    static const std::size_t slot = nextTypeSlot();
    return slot;
}

} // namespace vorlix::detail
