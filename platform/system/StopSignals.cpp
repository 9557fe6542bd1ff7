#include "platform/system/StopSignals.hpp"

#include <csignal>

namespace vorlix {

namespace {

constexpr int SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t received = 0;

void noteStop(int signal) { received = signal; }

} // namespace

void StopSignals::Catch() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    for (int signal : SIGNALS) sigaddset(&action.sa_mask, signal);
    // Interrupted calls resume, so a write of a save is not cut short; the handler is used
    // once, so that a second signal ends a game that no longer answers.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : SIGNALS) {
        // One ignored by whoever started the game stays so (nohup, a shell's background job).
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int StopSignals::Received() { return received; }

const char* StopSignals::Name(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

void StopSignals::Reset() { received = 0; }

} // namespace vorlix
