#pragma once

#include <string>

namespace vorlix {

/// An advertising placement named in the configuration; kept with it.
struct AdPlacement {
    std::string id;
    bool isReady = false;

    friend bool operator==(const AdPlacement&, const AdPlacement&) = default;
};

} // namespace vorlix
