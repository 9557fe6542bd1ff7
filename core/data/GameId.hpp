#pragma once

#include <string>

namespace vorlix {

/// An advertising game identifier; kept with the configuration.
struct GameId {
    std::string id;

    friend bool operator==(const GameId&, const GameId&) = default;
};

} // namespace vorlix
