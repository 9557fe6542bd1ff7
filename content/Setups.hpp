#pragma once

// Registration functions of each scene and template setup; RegisterContent calls them all.
namespace vorlix {
class Engine;
}

namespace vorlix::content {
void RegisterMainScene(Engine& engine);
void RegisterSplash(Engine& engine);
void RegisterFadeToBlack(Engine& engine);
void RegisterTitle(Engine& engine);
void RegisterMap(Engine& engine);
void RegisterShop(Engine& engine);
void RegisterSettings(Engine& engine);
void RegisterInfo(Engine& engine);
void RegisterAds(Engine& engine);
void RegisterBlocks(Engine& engine);
void RegisterLevel(Engine& engine);
void RegisterDemo(Engine& engine);
} // namespace vorlix::content
