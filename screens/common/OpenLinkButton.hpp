#pragma once

#include "engine/scene/Component.hpp"

#include <string>

namespace vorlix {

/// Asks the game controller to open one of the game's external links.
class OpenLinkButton : public Component {
public:
    /// The link's key: "website", "facebook", "instagram" or "rate".
    std::string Type;

    /// Raises OnOpenLink(Type); bound to the button's tap.
    void Clicked();
};

} // namespace vorlix
