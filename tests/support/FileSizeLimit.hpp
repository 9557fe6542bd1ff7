#pragma once

#include <csignal>
#include <sys/resource.h>

namespace vorlix::test {

/// A full disk part-way through a write, while it lives: RLIMIT_FSIZE makes write() fail with
/// EFBIG once a file would pass the limit, even for root (whom permissions do not stop), and
/// SIGXFSZ is ignored so that the failure is a return value rather than the end of the tests.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int);
};

} // namespace vorlix::test
