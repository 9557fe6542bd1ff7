#pragma once

#include <string>

namespace vorlix {

/// A store page where the player can rate the game; chosen by position, the store name is carried.
struct AppStoreLink {
    std::string store;
    std::string url;

    friend bool operator==(const AppStoreLink&, const AppStoreLink&) = default;
};

} // namespace vorlix
