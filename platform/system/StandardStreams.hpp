#pragma once

namespace vorlix {

/// The desktop program's standard streams, which whoever started it may have closed or may
/// close under it (a pipe whose reader exits).
class StandardStreams {
public:
    /// Opens descriptors 0 to 2 that are closed on "/dev/null", so that the next file opened
    /// (the data folder's lock) does not become standard error and take the log. To be called
    /// before anything else is opened.
    static void OpenMissing();
    /// A write to a pipe whose reader has gone fails (and the log line is dropped) instead of
    /// killing the game with SIGPIPE; a write past a file-size limit (ulimit -f) fails, as on a
    /// full disk, instead of killing it with SIGXFSZ.
    static void IgnoreWriteSignals();
};

} // namespace vorlix
