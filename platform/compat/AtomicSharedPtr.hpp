#pragma once

#include <atomic>
#include <memory>

namespace vorlix {

// std::atomic<std::shared_ptr<T>> where the library has it; emscripten's libc++ 13 does not,
// and there the older atomic free functions on shared_ptr do the same job.
#if defined(__cpp_lib_atomic_shared_ptr) && __cpp_lib_atomic_shared_ptr >= 201711L
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr() = default;
    AtomicSharedPtr(std::shared_ptr<T> value) : ptr(std::move(value)) {} // NOLINT: as std::atomic's
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    std::shared_ptr<T> load() const { return std::atomic_load(&ptr); }
    void store(std::shared_ptr<T> value) { std::atomic_store(&ptr, std::move(value)); }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&ptr, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> ptr;
};
#endif

} // namespace vorlix
