#pragma once

#include "core/data/LocationInfo.hpp"

#include <string>

namespace vorlix::content {

/// The resource pack that holds a location's pictures (ResourcePacks): its folder under
/// "locations/", named by its backdrop's path; "" for a location whose pictures lie elsewhere.
std::string LocationPack(const LocationInfo& location);

} // namespace vorlix::content
