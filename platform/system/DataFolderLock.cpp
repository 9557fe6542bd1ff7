/*
 * Takes an exclusive flock on a file in the data folder and ties it to one descriptor that the
 * object owns. Acquire turns each outcome into a State, and the failures pass through `logged` on
 * their way out. A descriptor of -1 means there is nothing to release, which moves and the
 * destructor rely on.
 */
#include "platform/system/DataFolderLock.hpp"

#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace vorlix {

namespace {

DataFolderLock logged(DataFolderLock lock) {
    Debug::Log(lock.Message());
    return lock;
}

} // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / LOCK_FILE_NAME;
    // Close-on-exec: a browser the URL opener starts must not inherit the lock and hold the
    // folder after the game has gone.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        return logged({State::Unavailable, -1,
                       "DataFolderLock: cannot open " + file.string() +
                           ", so nothing keeps a second game out: " + std::strerror(errno)});
    }
    // The lock belongs to this open of the file, so a second Acquire in the same process is
    // refused too. A signal can interrupt the call, which is then simply tried again.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return logged({State::HeldByAnother, -1,
                           "Another Vorlix is using the data folder " + folder.string() +
                               "; close it first, or start this one with its own --data-dir."});
        }
        return logged({State::Unavailable, -1,
                       "DataFolderLock: cannot lock " + file.string() +
                           ", so nothing keeps a second game out: " + std::strerror(error)});
    }
    // Runs only with the lock held; earlier, it could delete a file that a running game is still
    // saving.
    if (const int removed = AtomicFile::RemoveTemporaries(folder); removed > 0) {
        Debug::Log("DataFolderLock: removed " + std::to_string(removed) + " temporary file" +
                   (removed == 1 ? "" : "s") + " left in " + folder.string() + " by a game that stopped while saving");
    }
    return {State::Held, fd, {}};
}

DataFolderLock::DataFolderLock(State lockState, int lockFd, std::string text)
    : state(lockState), fd(lockFd), message(std::move(text)) {}

// The source gives up its descriptor, so its destructor closes nothing; its state is copied and
// not reset.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state(other.state), fd(std::exchange(other.fd, -1)), message(std::move(other.message)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // Releases the lock this object held before it takes over the other's.
        if (fd >= 0) ::close(fd);
        state = other.state;
        fd = std::exchange(other.fd, -1);
        message = std::move(other.message);
    }
    return *this;
}

// Closing the only descriptor releases the lock.
DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

} // namespace vorlix
