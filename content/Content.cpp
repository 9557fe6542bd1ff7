#include "content/Content.hpp"

#include "content/Setups.hpp"

namespace vorlix::content {

void RegisterContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterMainScene();
    RegisterSplash();
    RegisterFadeToBlack();
    RegisterTitle();
    RegisterMap();
    RegisterShop();
    RegisterSettings();
    RegisterInfo();
    RegisterAds();
    RegisterBlocks();
    RegisterLevel();
    RegisterDemo();
}

} // namespace vorlix::content
