/*
 * Hands the one engine in turn to the register functions of the screens, adverts, blocks, level
 * and demo, and keeps nothing of its own.
 */
#include "content/Content.hpp"

#include "content/Setups.hpp"

namespace vorlix::content {

void RegisterContent(Engine& engine) {
    RegisterMainScene(engine);
    RegisterSplash(engine);
    RegisterFadeToBlack(engine);
    RegisterTitle(engine);
    RegisterMap(engine);
    RegisterShop(engine);
    RegisterSettings(engine);
    RegisterInfo(engine);
    RegisterAds(engine);
    RegisterBlocks(engine);
    RegisterLevel(engine);
    RegisterDemo(engine);
}

} // namespace vorlix::content
