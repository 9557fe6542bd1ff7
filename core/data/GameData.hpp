#pragma once

#include "core/data/AdData.hpp"
#include "core/data/ExternalLinks.hpp"
#include "core/data/GameJSON.hpp"
#include "core/data/LocationInfo.hpp"
#include "core/data/ProductData.hpp"
#include "core/data/UserData.hpp"
#include "core/types/ShopItemType.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// The configuration together with the live user record, and the rules that change progress.
/// One instance for the run, owned by the game controller; the user record is shared: screens
/// read and the game controller changes the very same object. Nothing here saves.
class GameData {
public:
    /// Copies every configuration value; no user record yet. `rateLinkIndex`: which of the
    /// configuration's "rate" links is the store page of the build the game runs as.
    explicit GameData(const GameJSON& jsonData, std::size_t rateLinkIndex = 0);

    /// Makes `userData` the current record. Location indices that name no location (a damaged
    /// or hand-edited file, or a configuration with fewer locations) are brought into range,
    /// with a log line, so no reader indexes past the list.
    void SetUserData(std::shared_ptr<UserData> userData);

    /// The current record; only valid after SetUserData.
    UserData& User() const;
    /// The shared record itself (null before SetUserData).
    const std::shared_ptr<UserData>& UserPtr() const { return user; }

    const std::vector<std::string>& AudioFiles() const { return audioFiles; }
    const std::vector<LocationInfo>& Locations() const { return locations; }
    /// The location at User().CurrentLocation.
    const LocationInfo& CurrentLocationInfo() const;
    const vorlix::AdData& AdData() const { return adData; }
    const ProductData& Products() const { return productData; }
    const ExternalLinks& Links() const { return links; }

    bool IsAdFree() const { return User().IsAdFree; }
    void SetIsAdFree(bool value) { User().IsAdFree = value; }

    std::int32_t GemsPerMatch() const { return gemsPerMatch; }
    std::int32_t GemsPer10Blocks() const { return gemsPer10Blocks; }
    std::int32_t GemsPerNewHighScore() const { return gemsPerNewHighScore; }

    /// A new high score: HighScore = value, then the high-score gems. The caller has checked
    /// that `value` beats the old one.
    void SetHighScore(std::int32_t value);

    /// The end of a level: `total` blocks placed, `matched` of them matched. Adds to the running
    /// total, credits total/10 x gemsPer10Blocks and matched x gemsPerMatch gems, then unlocks
    /// the unbroken run of locations, from the first, whose thresholds the total has reached.
    void AddToTotalCount(std::int32_t total, std::int32_t matched);

    /// GemCount += value (any sign).
    void AdjustGemCount(std::int32_t value);
    /// The stock of that power-up += value (any sign). Like the gems and the total, the stocks
    /// stop at the ends of 32 bits.
    void AdjustPowerUpCount(ShopItemType type, std::int32_t value);

    void SetCurrentLocation(std::int32_t current);

    /// The address for a link key: "website", "facebook", "instagram" (exact spelling) or
    /// "rate" (this build's store entry, "" when the configuration has none); "" for any other key.
    std::string GetLink(std::string_view type) const;

private:
    std::shared_ptr<UserData> user;
    std::vector<LocationInfo> locations;
    std::vector<std::string> audioFiles;
    vorlix::AdData adData;
    ProductData productData;
    ExternalLinks links;
    std::size_t rateLinkIndex;
    std::int32_t gemsPerMatch;
    std::int32_t gemsPer10Blocks;
    std::int32_t gemsPerNewHighScore;
};

} // namespace vorlix
