#pragma once

namespace vorlix {

/// SIGTERM, SIGINT and SIGHUP (a desktop session ending, Ctrl-C, a closed terminal) as a request
/// to stop: the handler only notes the signal, so that a save under way finishes, and the game
/// ends at its next frame with ExitCode(). A second signal of the three ends it at once.
class StopSignals {
public:
    /// Installs the handlers, except for a signal the game was started with ignored (nohup);
    /// before the window opens, so that its library keeps them.
    static void Catch();
    /// The signal received, or 0.
    static int Received();
    /// 128 + the signal, as a shell reports a program the signal ended.
    static int ExitCode() { return 128 + Received(); }
    /// The signal's name, "SIGTERM"; for a log line.
    static const char* Name(int signal);
    /// Forgets a signal received (for tests).
    static void Reset();
};

} // namespace vorlix
