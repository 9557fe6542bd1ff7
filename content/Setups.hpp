#pragma once

// Registration functions of each scene and template setup; RegisterContent calls them all.
namespace vorlix::content {
void RegisterMainScene();
void RegisterSplash();
void RegisterFadeToBlack();
void RegisterTitle();
void RegisterMap();
void RegisterShop();
void RegisterSettings();
void RegisterInfo();
void RegisterAds();
void RegisterBlocks();
void RegisterLevel();
void RegisterDemo();
} // namespace vorlix::content
