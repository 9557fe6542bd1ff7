#pragma once

#include <string_view>

namespace vorlix {

/// Running out of memory ends the game with one line on standard error and exit status 1,
/// rather than a crash somewhere that cannot handle it. Every save is an atomic replace, so the
/// last one finished is whole on the disk; nothing more is saved on the way out.
class OutOfMemory {
public:
    static constexpr int EXIT_CODE = 1;

    /// `new` that finds no memory ends the game (std::set_new_handler).
    static void InstallNewHandler();
    /// Ends the game; `where` names what ran out ("the physics"). Allocates nothing.
    [[noreturn]] static void Exit(std::string_view where);
};

} // namespace vorlix
