#pragma once

#include <string_view>

namespace vorlix {

/// The power-up packs sold in the shop.
enum class ShopItemType : int {
    SLOW_SPEED = 0,
    INCREASE_SIZE = 1,
    PRECISION = 2,
};

/// The value's name exactly as the enumeration spells it; "" for a value outside it.
constexpr std::string_view ToString(ShopItemType value) {
    switch (value) {
    case ShopItemType::SLOW_SPEED: return "SLOW_SPEED";
    case ShopItemType::INCREASE_SIZE: return "INCREASE_SIZE";
    case ShopItemType::PRECISION: return "PRECISION";
    }
    return {};
}

} // namespace vorlix
