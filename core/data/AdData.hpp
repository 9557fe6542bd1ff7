#pragma once

#include "core/data/AdPlacement.hpp"
#include "core/data/GameId.hpp"

#include <cstdint>
#include <vector>

namespace vorlix {

/// Advertising settings of the configuration; kept, read by no rule of the game.
struct AdData {
    bool isTestMode = false;
    std::vector<GameId> gameIds;
    std::vector<AdPlacement> placements;
    std::int32_t bannerPosition = 0;
    std::int32_t videoAdInterval = 0;
    std::int32_t adIntervalOffset = 0;

    friend bool operator==(const AdData&, const AdData&) = default;
};

} // namespace vorlix
