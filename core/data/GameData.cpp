/*
 * Applies the rules of progress to the shared user record, using rewards and thresholds copied
 * from the configuration. SetUserData comes first, because the progress methods reach the record
 * through User(). Changes are made in place, and gems, totals and stocks go through saturatingAdd.
 */
#include "core/data/GameData.hpp"

#include "core/data/PowerUps.hpp"

#include "platform/system/Debug.hpp"

#include <cassert>
#include <limits>

namespace vorlix {

namespace {

// Counters stop at the ends of 32 bits instead of overflowing (a hand-edited save can start
// them anywhere).
std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    // 64 bits hold even a product of two 32-bit values plus a. For example, 2147483647 + 5 gives
    // 2147483652 here and is cut back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

void clampLocation(std::int32_t& index, std::string_view member, std::size_t count) {
    // Needs a count of at least 1, which SetUserData checks. With 4 locations last is 3, so -2
    // becomes 0 and 9 becomes 3.
    const auto last = static_cast<std::int32_t>(count) - 1;
    if (index >= 0 && index <= last) return;
    const std::int32_t fixed = index < 0 ? 0 : last;
    Debug::Log("GameData: " + std::string(member) + " " + std::to_string(index) + " names no location (there are " +
               std::to_string(count) + "); using " + std::to_string(fixed));
    index = fixed;
}

} // namespace

GameData::GameData(const GameJSON& jsonData, std::size_t rateLink)
    : locations(jsonData.locations), audioFiles(jsonData.audioFiles), adData(jsonData.adData),
      productData(jsonData.productData), links(jsonData.links), rateLinkIndex(rateLink),
      gemsPerMatch(jsonData.gemsPerMatch), gemsPer10Blocks(jsonData.gemsPer10Blocks),
      gemsPerNewHighScore(jsonData.gemsPerNewHighScore) {}

void GameData::SetUserData(std::shared_ptr<UserData> userData) {
    assert(userData && "GameData needs a user record");
    if (userData && !locations.empty()) {
        clampLocation(userData->CurrentLocation, "CurrentLocation", locations.size());
        clampLocation(userData->UnlockedLocation, "UnlockedLocation", locations.size());
    }
    user = std::move(userData);
}

UserData& GameData::User() const {
    assert(user && "GameData::User() before SetUserData");
    return *user;
}

const LocationInfo& GameData::CurrentLocationInfo() const {
    static const LocationInfo none;
    if (locations.empty()) return none;
    const auto index = User().CurrentLocation;
    // Checked again although SetUserData clamps, because SetCurrentLocation stores its argument as
    // it comes.
    if (index < 0) return locations.front();
    if (static_cast<std::size_t>(index) >= locations.size()) return locations.back();
    return locations[static_cast<std::size_t>(index)];
}

void GameData::SetHighScore(std::int32_t value) {
    UserData& data = User();
    data.HighScore = value;
    data.GemCount = saturatingAdd(data.GemCount, gemsPerNewHighScore);
}

void GameData::AddToTotalCount(std::int32_t total, std::int32_t matched) {
    UserData& data = User();
    // The total is raised first, since the scan below compares the thresholds with the new value.
    data.TotalCount = saturatingAdd(data.TotalCount, total);
    // The ten-block reward counts this level's blocks alone; the quotient truncates towards zero.
    data.GemCount = saturatingAdd(data.GemCount, static_cast<std::int64_t>(total / 10) * gemsPer10Blocks);
    // Widened before multiplying, so the product cannot overflow 32 bits. A total of 37 at 5 gems
    // per ten gives 3 x 5 = 15 above, and 4 matched at 2 gems add 8 here.
    data.GemCount = saturatingAdd(data.GemCount, static_cast<std::int64_t>(matched) * gemsPerMatch);
    // The scan stops at the first threshold above the total, even if a later one is lower.
    for (std::size_t i = 0; i < locations.size(); ++i) {
        if (locations[i].blockCountToUnlock > data.TotalCount) break;
        // Overwritten on each pass, so the last threshold reached wins: 0, 100, 300 with a total
        // of 150 leave 1. When even the first lies above the total, the stored value stays.
        data.UnlockedLocation = static_cast<std::int32_t>(i);
    }
}

void GameData::AdjustGemCount(std::int32_t value) { User().GemCount = saturatingAdd(User().GemCount, value); }

void GameData::AdjustPowerUpCount(ShopItemType type, std::int32_t value) {
    assert(IsPowerUp(type) && "no such power-up");
    // Still guards the lookup in builds where NDEBUG removes the assert.
    if (!IsPowerUp(type)) return;
    // Stock is a pointer to a member of UserData, so the same addition serves each kind of
    // power-up.
    std::int32_t& stock = User().*PowerUpOf(type).Stock;
    stock = saturatingAdd(stock, value);
}

void GameData::SetCurrentLocation(std::int32_t current) { User().CurrentLocation = current; }

std::string GameData::GetLink(std::string_view type) const {
    if (type == "website") return links.website;
    if (type == "facebook") return links.facebook;
    if (type == "instagram") return links.instagram;
    if (type == "rate") {
        return rateLinkIndex < links.rate.size() ? links.rate[rateLinkIndex].url : std::string();
    }
    return {};
}

} // namespace vorlix
