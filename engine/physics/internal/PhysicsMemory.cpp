/*
 * Gives Bullet malloc and free as its allocator, ending the game when memory runs out.
 */
#include "engine/physics/internal/PhysicsMemory.hpp"

#include "platform/system/OutOfMemory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace vorlix {

namespace {

std::atomic<std::size_t> failIn{0};

void* allocate(std::size_t size) {
    // With failIn at 2, the first call lowers it to 1 and succeeds, the second reaches 0 and
    // fails; at 0 nothing is subtracted.
    const bool injected = failIn.load() > 0 && failIn.fetch_sub(1) == 1;
    void* memory = injected ? nullptr : std::malloc(size);
    if (!memory) OutOfMemory::Exit("the physics");
    return memory;
}

void release(void* memory) { std::free(memory); }

} // namespace

void PhysicsMemory::Install() { btAlignedAllocSetCustom(allocate, release); }

void PhysicsMemory::FailAllocation(std::size_t count) { failIn = count; }

} // namespace vorlix
