#include "app/AppOptions.hpp"
#include "app/GameApp.hpp"

int main(int argc, char** argv) {
    vorlix::AppOptions options;
    if (auto exitCode = vorlix::ParseAppOptions(argc, argv, options)) return *exitCode;
    return vorlix::RunGame(options);
}
