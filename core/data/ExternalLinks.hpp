#pragma once

#include "core/data/AppStoreLink.hpp"

#include <string>
#include <vector>

namespace vorlix {

/// The addresses opened by the link buttons. rate[0] serves every platform but iOS, rate[1] iOS.
struct ExternalLinks {
    std::string website;
    std::string facebook;
    std::string instagram;
    std::vector<AppStoreLink> rate;

    friend bool operator==(const ExternalLinks&, const ExternalLinks&) = default;
};

} // namespace vorlix
