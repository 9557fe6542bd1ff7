#pragma once

#include "platform/system/Result.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

/// One game per data folder: an advisory lock (flock) on LOCK_FILE_NAME in the folder and on
/// the folder itself, held while this object lives. The kernel drops both when the process
/// ends, however it ends, so a crashed game never leaves the folder locked. A lock file deleted
/// or a folder replaced under a running game would let a second one in: every save into the
/// folder checks first that both are still the ones locked (CheckBeforeSaving).
class DataFolderLock {
public:
    static constexpr std::string_view LOCK_FILE_NAME = "vorlix.lock";

    enum class State {
        Held,          ///< this process holds the folder
        HeldByAnother, ///< another process holds it: this one must not play here
        Unavailable,   ///< no lock could be taken (the lock file cannot be opened): nor may this one
    };

    /// Takes the lock of `folder` without waiting, and logs Message() when it is not held. Once
    /// held, it removes the temporary files that an earlier game left there when it died
    /// mid-save (no one else can be writing them).
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    /// Before a save to `file`: nullopt when it may go ahead, or why not. A file inside a folder
    /// this process locked may be written only while that folder and its lock file are the
    /// ones locked; the first refusal is logged.
    static Status CheckBeforeSaving(const std::filesystem::path& file);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    State GetState() const { return state; }
    /// For HeldByAnother and Unavailable, the one line to tell the player.
    const std::string& Message() const { return message; }

private:
    DataFolderLock(State lockState, int lockFd, int lockFolderFd, std::string text);
    void release();

    State state;
    int fd;
    int folderFd;
    std::string message;
};

} // namespace vorlix
