/*
 * Takes two flock locks, one on a lock file and one on its folder, and later refuses saves into
 * that folder if either has been swapped. Acquire records the device and inode of both in a
 * process-wide list guarded by one mutex. CheckBeforeSaving compares those records with what the
 * same paths name now, so a save needs no reference to the lock object. The release step erases
 * the record before the descriptors close.
 */
#include "platform/system/DataFolderLock.hpp"

#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorlix {

namespace {

// What a held lock was taken on, to tell it from a folder or file put in its place later.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

// A path that cannot be examined gives nullopt, which is unequal to every recorded identity, so a
// deleted folder or lock file counts as replaced.
std::optional<Identity> identityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

// Reads through the open descriptor, so the result describes the object that was locked even if
// its path has since been given to another.
Identity identityOf(int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    return {info.st_dev, info.st_ino};
}

struct HeldFolder {
    int fd; // the lock file's descriptor: tells the holders apart
    std::string folder;
    Identity folderIdentity;
    Identity lockIdentity;
    bool refusalLogged = false;
};

std::mutex& heldMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold heldMutex() for as long as they use the reference, because adding or erasing an
// entry can move the others.
std::vector<HeldFolder>& heldFolders() {
    static std::vector<HeldFolder> held;
    return held;
}

// Makes paths comparable as text: "/a/b/../c/" becomes "/a/c". When no absolute form can be had,
// the path is normalized as given.
std::string normalFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) absolute = folder;
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The character after the prefix must be a slash, so "/data/save2/x" is not inside "/data/save".
// The root is excepted because its own text is already that slash. A folder is not inside itself.
bool inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path[folder.size()] == '/' || folder == "/");
}

// LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting. `error` is
// set only on failure, and keeps the code before a later close can change errno.
bool lock(int fd, int& error) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        return false;
    }
    return true;
}

DataFolderLock logged(DataFolderLock lock) {
    Debug::Log(lock.Message());
    return lock;
}

std::string anotherGame(const std::filesystem::path& folder) {
    return "Another Vorlix is using the data folder " + folder.string() +
           "; close it first, or start this one with its own --data-dir.";
}

std::string cannotLock(const std::filesystem::path& folder, const std::filesystem::path& what, int error) {
    return "Vorlix cannot lock its data folder " + folder.string() + " (" + what.string() + ": " +
           std::strerror(error) + "), so it does not start: a second game could write there too.";
}

} // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / LOCK_FILE_NAME;
    // Close-on-exec: a browser the URL opener starts must not inherit the lock and hold the
    // folder after the game has gone.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return logged({State::Unavailable, -1, -1, cannotLock(folder, file, errno)});
    int error = 0;
    if (!lock(fd, error)) {
        ::close(fd);
        if (error == EWOULDBLOCK) return logged({State::HeldByAnother, -1, -1, anotherGame(folder)});
        return logged({State::Unavailable, -1, -1, cannotLock(folder, file, error)});
    }
    // The folder itself too: a game that finds the lock file deleted and makes a new one still
    // finds the folder locked.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        // Copied first, since close may overwrite errno before the message is built.
        error = errno;
        ::close(fd);
        return logged({State::Unavailable, -1, -1, cannotLock(folder, folder, error)});
    }
    if (!lock(folderFd, error)) {
        ::close(folderFd);
        ::close(fd);
        if (error == EWOULDBLOCK) return logged({State::HeldByAnother, -1, -1, anotherGame(folder)});
        return logged({State::Unavailable, -1, -1, cannotLock(folder, folder, error)});
    }
    {
        const std::lock_guard guard(heldMutex());
        // Entered only once both locks are held, with identities taken from the descriptors rather
        // than looked up again by path.
        heldFolders().push_back({fd, normalFolder(folder), identityOf(folderFd), identityOf(fd)});
    }
    if (const int removed = AtomicFile::RemoveTemporaries(folder); removed > 0) {
        Debug::Log("DataFolderLock: removed " + std::to_string(removed) + " temporary file" +
                   (removed == 1 ? "" : "s") + " left in " + folder.string() + " by a game that stopped while saving");
    }
    // The returned object now owns both descriptors, and its release closes them.
    return {State::Held, fd, folderFd, {}};
}

Status DataFolderLock::CheckBeforeSaving(const std::filesystem::path& file) {
    const std::string path = normalFolder(file);
    std::string refusal;
    {
        const std::lock_guard guard(heldMutex());
        for (HeldFolder& held : heldFolders()) {
            // A file outside every held folder falls through the whole loop and may be saved.
            if (!inside(path, held.folder)) continue;
            const std::string lockFile = held.folder + "/" + std::string(LOCK_FILE_NAME);
            std::string what;
            // The folder is compared first: if it was replaced, the lock file's path leads into
            // the new folder, and the message would blame the wrong thing.
            if (identityOf(held.folder) != held.folderIdentity) {
                what = "the data folder " + held.folder + " has been removed or replaced";
            } else if (identityOf(lockFile) != held.lockIdentity) {
                what = "the lock file " + lockFile + " has been removed or replaced";
            } else {
                continue;
            }
            refusal = what + " since this game locked it; it saves nothing more there, so as not to "
                             "write over another game's progress";
            // Every refused save gets the reason back, but one log line per held folder is enough.
            if (!held.refusalLogged) {
                held.refusalLogged = true;
                Debug::Log("DataFolderLock: " + refusal);
            }
            break;
        }
    }
    if (refusal.empty()) return {};
    return Fail(refusal);
}

DataFolderLock::DataFolderLock(State lockState, int lockFd, int lockFolderFd, std::string text)
    : state(lockState), fd(lockFd), folderFd(lockFolderFd), message(std::move(text)) {}

// The source keeps -1 for both descriptors, so its destructor closes nothing. The list entry is
// keyed by the descriptor number and stays valid for the new owner.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state(other.state), fd(std::exchange(other.fd, -1)), folderFd(std::exchange(other.folderFd, -1)),
      message(std::move(other.message)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this test, assigning an object to itself would release its own lock.
    if (this != &other) {
        release();
        state = other.state;
        fd = std::exchange(other.fd, -1);
        folderFd = std::exchange(other.folderFd, -1);
        message = std::move(other.message);
    }
    return *this;
}

// Closing the only descriptors releases the locks.
void DataFolderLock::release() {
    if (fd >= 0) {
        const std::lock_guard guard(heldMutex());
        // Erased before the close: once closed, the number can be handed to another open, and a
        // new entry could then match this one.
        std::erase_if(heldFolders(), [this](const HeldFolder& held) { return held.fd == fd; });
        ::close(fd);
        fd = -1;
    }
    if (folderFd >= 0) ::close(folderFd);
    folderFd = -1;
}

DataFolderLock::~DataFolderLock() { release(); }

} // namespace vorlix
