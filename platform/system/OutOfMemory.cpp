#include "platform/system/OutOfMemory.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <unistd.h>

namespace vorlix {

namespace {
void newFailed() { OutOfMemory::Exit("a C++ allocation"); }
} // namespace

void OutOfMemory::InstallNewHandler() { std::set_new_handler(newFailed); }

void OutOfMemory::Exit(std::string_view where) {
    // Put together on the stack: there is no memory for a string, nor for the log's sink.
    char line[256];
    std::size_t used = 0;
    auto add = [&](std::string_view text) {
        const std::size_t n = std::min(text.size(), sizeof line - 1 - used);
        std::memcpy(line + used, text.data(), n);
        used += n;
    };
    add("Vorlix ran out of memory (");
    add(where);
    add("); it ends here, and the progress saved so far is kept");
    line[used++] = '\n';
    (void)!::write(STDERR_FILENO, line, used);
    ::_exit(EXIT_CODE);
}

} // namespace vorlix
