/*
 * Checks that running out of memory ends the process with OutOfMemory::EXIT_CODE and a message on
 * stderr, once for an allocation of the physics and once for a plain new. Each case runs inside
 * EXPECT_EXIT, so a child process does the dying and the test can go on.
 */
#include "platform/system/OutOfMemory.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/internal/PhysicsMemory.hpp"
#include "platform/system/AtomicFile.hpp"
#include "support/GameProcess.hpp"
#include "support/ResultAssertions.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bullet uses what its allocator returns unchecked: a failure was a crash inside it.
TEST(OutOfMemoryDeathTest, AFailedPhysicsAllocationEndsTheGameWithOneLineAndTheSaveWhole) {
    test::TempFolder temp{"vorlix-memory"};
    const fs::path save = temp.Path() / "user-data";
    ASSERT_TRUE(test::Succeeded(AtomicFile::Write(save, "the last good save")));
    EXPECT_EXIT(
        {
            PhysicsMemory::FailAllocation(2);
            const PhysicsWorld world;
            (void)AtomicFile::Write(save, "never written");
        },
        ::testing::ExitedWithCode(OutOfMemory::EXIT_CODE),
        "^Vorlix ran out of memory \\(the physics\\); it ends here, and the progress saved so far is kept\n$");
    // The child works on the same disk, so had it got past the world's construction, its second
    // Write would show up here.
    EXPECT_EQ(read(save), "the last good save");
}

#if !defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own allocator by default stops the program on a request this large, before a
// new handler has its say.
TEST(OutOfMemoryDeathTest, AFailedNewEndsTheGameWithOneLine) {
    // The volatile variables keep the compiler from dropping an allocation nobody uses.
    EXPECT_EXIT(
        {
            OutOfMemory::InstallNewHandler();
            // Far more than any machine has: the system refuses it.
            volatile std::size_t size = std::size_t{1} << 50;
            char* volatile memory = new char[size];
            (void)memory;
        },
        ::testing::ExitedWithCode(OutOfMemory::EXIT_CODE), "ran out of memory \\(a C\\+\\+ allocation\\)");
}
#endif

} // namespace
} // namespace vorlix
