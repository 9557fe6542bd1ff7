/*
 * Starts the game: through StartInBrowser under Emscripten, otherwise with RunGame once
 * ParseAppOptions yields no exit code.
 */
#include "app/AppOptions.hpp"
#include "app/GameApp.hpp"
#include "app/WebMain.hpp"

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
