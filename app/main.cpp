#include "app/AppOptions.hpp"
#include "app/GameApp.hpp"
#include "app/WebMain.hpp"
#include "platform/system/StandardStreams.hpp"

#ifndef __EMSCRIPTEN__
// Ahead of every other initialiser of the program, which might open a file: a standard
// descriptor left closed by whoever started the game would become that file.
__attribute__((constructor(101))) static void openStandardStreams() { vorlix::StandardStreams::OpenMissing(); }
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    (void)argc;
    return vorlix::StartInBrowser(argv[0]);
#else
    vorlix::AppOptions options;
    if (auto exitCode = vorlix::ParseAppOptions(argc, argv, options)) return *exitCode;
    return vorlix::RunGame(options);
#endif
}
