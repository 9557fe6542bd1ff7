#pragma once

#include <cstddef>

namespace vorlix::test {

/// Counts calls of the global operator new while it lives (this test program replaces it).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t Count() const;
};

} // namespace vorlix::test
