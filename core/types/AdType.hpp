#pragma once

#include <string_view>

namespace vorlix {

/// The advert placements the game knows.
enum class AdType : int {
    INTERSTITIAL = 0,
    VORLIX_GEMS = 1,
    CONTINUE_LEVEL = 2,
};

/// The value's name exactly as the enumeration spells it; "" for a value outside it.
constexpr std::string_view ToString(AdType value) {
    switch (value) {
    case AdType::INTERSTITIAL: return "INTERSTITIAL";
    case AdType::VORLIX_GEMS: return "VORLIX_GEMS";
    case AdType::CONTINUE_LEVEL: return "CONTINUE_LEVEL";
    }
    return {};
}

} // namespace vorlix
