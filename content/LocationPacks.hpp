#pragma once

#include "core/data/LocationInfo.hpp"

#include <string>

namespace vorlix {
class Engine;
}

namespace vorlix::content {

/// The resource pack that holds a location's pictures (ResourcePacks): its folder under
/// "locations/", named by its backdrop's path; "" for a location whose pictures lie elsewhere.
std::string LocationPack(const LocationInfo& location);

#ifdef __EMSCRIPTEN__
/// The engine whose game the page's hooks (`vorlix_wanted_pack`, `vorlix_location_card`) read:
/// the page calls them between frames, with nothing to say which game. The browser's run sets
/// it when its game starts and clears it (null) before the game goes; with none set the hooks
/// answer that nothing is there.
void SetPageEngine(Engine* engine);
#endif

} // namespace vorlix::content
