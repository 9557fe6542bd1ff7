#pragma once

#include <string>

namespace vorlix {

/// What a rewarded advert grants: the kind of reward and how much of it, as the ad service set them.
struct AdReward {
    std::string Type;
    double Amount = 0;
};

} // namespace vorlix
