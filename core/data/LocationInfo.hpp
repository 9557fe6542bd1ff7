#pragma once

#include <cstdint>
#include <string>

namespace vorlix {

/// One location of the configuration, in unlock order. Field names are the document's keys.
struct LocationInfo {
    std::string name;
    std::string background;   ///< picture path of the backdrop's sky
    std::string foreground;   ///< picture path of the backdrop's silhouette; + "-thumbnail" for the map
    std::string sun;          ///< picture path of the sun (or moon); "" for none
    std::string controlColor; ///< "#RRGGBB" or "#RRGGBBAA"
    std::string controlBGColor;
    std::string headerTextColor;
    std::string titleColor;
    std::string blockType; ///< block template name under "3d/blocks/"
    std::int32_t blockCountToUnlock = 0;
    std::string music; ///< sound path of the level's looping track; "" (or left out) for none

    friend bool operator==(const LocationInfo&, const LocationInfo&) = default;
};

} // namespace vorlix
