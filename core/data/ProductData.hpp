#pragma once

#include <string>
#include <vector>

namespace vorlix {

/// Product identifiers of the configuration; kept, read by no rule of the game.
struct ProductData {
    std::vector<std::string> consumables;
    std::vector<std::string> nonConsumables;

    friend bool operator==(const ProductData&, const ProductData&) = default;
};

} // namespace vorlix
