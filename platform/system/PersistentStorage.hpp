#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorlix {

/// Keeps the data folder beyond the process. On the desktop and on phones a file is on the
/// disk once it is written. In the browser the data folder is an in-memory file system that
/// the page mirrors to IndexedDB (one transaction a sync): after every successful write the
/// mirror is brought up to date, so progress survives a reload or a browser restart.
class PersistentStorage {
public:
    /// A file was written whole (AtomicFile): mirror it when it lies in the browser's storage.
    static void Written(const std::filesystem::path& file);
    /// Brings the browser's copy up to date now (the app going to the background or closing).
    static void Flush();
    /// Where the page mounted the browser's storage; empty outside the browser.
    static std::string BrowserMountPoint();
    /// False when the browser refused to keep data for the page (a private window, storage
    /// blocked): the game still plays and saves in memory, and the page has said so once.
    static bool Available();
    /// Whether the browser has said it keeps the data folder under storage pressure (asked once,
    /// after the first save): nullopt before it has answered, and outside the browser.
    static std::optional<bool> Persisted();
};

} // namespace vorlix
