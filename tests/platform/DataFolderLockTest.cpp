/*
 * Checks who may hold a data folder and what happens to saves when the hold is broken. Acquire
 * returns an object whose state tells whether it holds the folder, and destroying that object lets
 * go. The tests compete for the folder within one process, with a forked child and beside a
 * spawned program. The last test ties the lock to AtomicFile, which refuses to write into a held
 * folder once its lock file or the folder itself is gone.
 */
#include "platform/system/DataFolderLock.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"
#include "support/GameProcess.hpp"
#include "support/ResultAssertions.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn takes the environment as an argument. The declaration stands outside the namespace
// so that it names the C library's variable.
extern char** environ;

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
protected:
    test::TempFolder temp{"vorlix-lock"};
    // Refers into temp, so temp must stay declared before it: members are initialised in the order
    // of their declaration.
    const fs::path& folder = temp.Path();
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    // Kept in an optional so that reset() can release the lock in the middle of the test.
    std::optional<DataFolderLock> first = DataFolderLock::Acquire(folder);
    EXPECT_EQ(first->GetState(), DataFolderLock::State::Held);
    // Both holders live in the same process, so the lock must also keep out a second request from
    // the process that already has it.
    const DataFolderLock second = DataFolderLock::Acquire(folder);
    EXPECT_EQ(second.GetState(), DataFolderLock::State::HeldByAnother);
    EXPECT_EQ(second.Message(), "Another Vorlix is using the data folder " + folder.string() +
                                    "; close it first, or start this one with its own --data-dir.");
    first.reset();
    EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), DataFolderLock::State::Held);
}

TEST_F(DataFolderLockTest, TheKernelReleasesTheLockOfAKilledHolder) {
    // The child reports through the pipe once it has tried the lock. The parent's read blocks
    // until then, so its own attempt cannot come too early. The child then pauses until it is
    // killed, so no destructor runs and only the kernel can release the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const DataFolderLock lock = DataFolderLock::Acquire(folder);
        const char held = lock.GetState() == DataFolderLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), DataFolderLock::State::HeldByAnother);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), DataFolderLock::State::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A program the game starts (a browser for a link) outlives it; it must not hold the folder.
TEST_F(DataFolderLockTest, ProgramsStartedWhileHoldingItDoNotInheritTheLock) {
    std::optional<DataFolderLock> lock = DataFolderLock::Acquire(folder);
    char sleep[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
    // The child still sleeps at this point. Had it inherited the lock, the folder would stay held
    // for up to 30 seconds and the next Acquire would fail.
    lock.reset();
    EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), DataFolderLock::State::Held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(DataFolderLockTest, TheHolderClearsTemporariesThatAnInterruptedSaveLeft) {
    std::ofstream(folder / ".user-data.tmp-Ab12Cd") << "half a save";
    std::optional<DataFolderLock> holder;
    {
        LogCapture log;
        holder = DataFolderLock::Acquire(folder);
        EXPECT_FALSE(fs::exists(folder / ".user-data.tmp-Ab12Cd"));
        EXPECT_TRUE(log.Contains("removed 1 temporary file left in " + folder.string()));
    }
    // Another game's save in progress is not touched.
    std::ofstream(folder / ".user-data.tmp-Ef34Gh") << "being written";
    // A refused Acquire must not clear temporaries: the one here has the same shape as the file
    // removed above, but may belong to the holder.
    EXPECT_EQ(DataFolderLock::Acquire(folder).GetState(), DataFolderLock::State::HeldByAnother);
    EXPECT_TRUE(fs::exists(folder / ".user-data.tmp-Ef34Gh"));
}

// Playing on without the lock would let a second game in; the one line says which folder and why.
TEST_F(DataFolderLockTest, ALockFileThatCannotBeOpenedStopsTheGame) {
    // A folder under the lock file's name makes opening it fail for every user, root included,
    // which file permissions would not.
    fs::create_directories(folder / "vorlix.lock");
    LogCapture log;
    const DataFolderLock lock = DataFolderLock::Acquire(folder);
    EXPECT_EQ(lock.GetState(), DataFolderLock::State::Unavailable);
    EXPECT_EQ(lock.Message(), "Vorlix cannot lock its data folder " + folder.string() + " (" +
                                  (folder / "vorlix.lock").string() +
                                  ": Is a directory), so it does not start: a second game could write there too.");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{lock.Message()});
}

// What a second game could get around, deleting the lock file or replacing the folder under the
// first: the folder's own lock keeps it out, and the first stops saving rather than write where
// a second game may be.
TEST_F(DataFolderLockTest, ALockFileDeletedOrAFolderReplacedUnderTheHolderStopsItsSaves) {
    // A folder below the temporary one, so that it can be renamed and there is still a place
    // outside it to write to.
    const fs::path data = folder / "data";
    fs::create_directories(data);
    std::optional<DataFolderLock> holder = DataFolderLock::Acquire(data);
    ASSERT_EQ(holder->GetState(), DataFolderLock::State::Held);
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(data / "user-data", "first")));

    fs::remove(data / "vorlix.lock");
    std::ofstream(data / ".user-data.tmp-Ab12Cd") << "the holder's save in flight";
    // With the lock file gone a newcomer could make and lock a new one, so the refusal has to come
    // from the folder.
    EXPECT_EQ(DataFolderLock::Acquire(data).GetState(), DataFolderLock::State::HeldByAnother);
    EXPECT_TRUE(fs::exists(data / ".user-data.tmp-Ab12Cd")) << "not a temporary of the second's";
    {
        LogCapture log;
        const auto refused = AtomicFile::Write(data / "user-data", "second");
        ASSERT_TRUE(!refused.Ok());
        EXPECT_NE(refused.Error().find("the lock file " + (data / "vorlix.lock").string() + " has been removed"),
                  std::string::npos)
            << refused.Error();
        // This second write is refused too, yet the log has just one line for both.
        EXPECT_FALSE(AtomicFile::Write(data / "settings.json", "x").Ok());
        EXPECT_EQ(log.Lines().size(), 1u) << "said once";
    }
    holder.reset();

    // Acquiring again makes the hold whole, so the next refusal comes from the replaced folder
    // alone.
    holder = DataFolderLock::Acquire(data);
    ASSERT_EQ(holder->GetState(), DataFolderLock::State::Held);
    // The holder's folder lives on under the new name, while the old path now leads to a
    // different, empty folder.
    fs::rename(data, folder / "old-data");
    fs::create_directories(data);
    {
        LogCapture log;
        const auto refused = AtomicFile::Write(data / "user-data", "third");
        ASSERT_TRUE(!refused.Ok());
        EXPECT_NE(refused.Error().find("the data folder " + data.string() + " has been removed or replaced"),
                  std::string::npos)
            << refused.Error();
        EXPECT_TRUE(fs::is_empty(data));
    }
    // The broken hold stops writes in its own folder only; the holder is still alive here.
    EXPECT_TRUE(test::Succeeded(AtomicFile::Write(folder / "elsewhere", "outside the folder")));
}

} // namespace
} // namespace vorlix
