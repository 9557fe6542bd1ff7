#pragma once

#include <optional>
#include <string_view>

namespace vorlix {

/// How a placement's advert is shown: full screen between screens, or full screen for a reward.
enum class AdPlacementKind { Interstitial, Rewarded };

/// "interstitial" or "rewarded", as the placement settings file spells them.
constexpr std::string_view ToString(AdPlacementKind kind) {
    return kind == AdPlacementKind::Interstitial ? "interstitial" : "rewarded";
}

constexpr std::optional<AdPlacementKind> ParseAdPlacementKind(std::string_view text) {
    if (text == "interstitial") return AdPlacementKind::Interstitial;
    if (text == "rewarded") return AdPlacementKind::Rewarded;
    return std::nullopt;
}

} // namespace vorlix
