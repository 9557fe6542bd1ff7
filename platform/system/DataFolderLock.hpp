#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlix {

/// One game per data folder: an advisory lock (flock) on LOCK_FILE_NAME in the folder, held
/// while this object lives. The kernel drops it when the process ends, however it ends, so a
/// crashed game never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr std::string_view LOCK_FILE_NAME = "vorlix.lock";

    enum class State {
        Held,          ///< this process holds the folder
        HeldByAnother, ///< another process holds it: this one must not play here
        Unavailable,   ///< no lock could be made (a read-only folder, say): nothing guards it
    };

    /// Takes the lock of `folder` without waiting, and logs Message() when it is not held. Once
    /// held, it removes the temporary files that an earlier game left there when it died
    /// mid-save (no one else can be writing them).
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    State GetState() const { return state; }
    /// For HeldByAnother, the line to tell the player; for Unavailable, what went wrong.
    const std::string& Message() const { return message; }

private:
    DataFolderLock(State lockState, int lockFd, std::string text);

    State state;
    int fd;
    std::string message;
};

} // namespace vorlix
