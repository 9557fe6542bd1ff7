#pragma once

#include "engine/ads/AdPlacementConfig.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// The ads SDK's placement settings, read from the packaged resource "ads/placements":
///
///     { "placements": [ { "name": "vorlix-gems", "kind": "rewarded", "autoLoad": true,
///                         "adUnitIds": { "android": "...", "ios": "..." } } ] }
///
/// A fault in the file is reported as a line naming the file and what is wrong; the faulty
/// entry (or, for a file that cannot be read at all, every entry) is left out.
class AdPlacementSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "ads/placements";

    /// The settings from the packaged resource; empty, after a log line, when it is missing or unreadable.
    static AdPlacementSettings Load();
    /// The settings in `json`; `source` names the file in messages. Each problem is appended to `problems`.
    static AdPlacementSettings Parse(std::string_view json, std::string_view source,
                                     std::vector<std::string>& problems);

    /// The placement of that name, or null.
    const AdPlacementConfig* Find(std::string_view name) const;
    const std::vector<AdPlacementConfig>& Placements() const { return placements; }
    /// Adds a placement or replaces the one of the same name.
    void Set(AdPlacementConfig config);

private:
    std::vector<AdPlacementConfig> placements;
};

} // namespace vorlix
