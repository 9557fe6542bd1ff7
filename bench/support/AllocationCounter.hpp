#pragma once

#include <cstddef>

namespace vorlix::bench {

/// Counts calls of the global operator new while it lives. Linking this replaces the
/// program's global operator new and delete (with malloc and free underneath).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t Count() const;
};

} // namespace vorlix::bench
