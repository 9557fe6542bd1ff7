#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

class Image;
struct LocationInfo;

/// The permanent backdrop: three full-screen layers drawn behind every screen.
class BackgroundUI : public Component {
public:
    Image* Background = nullptr;
    Image* Sun = nullptr;
    Image* Foreground = nullptr;

    /// Shows the location's pictures. A location without a sun hides the sun layer (its picture
    /// stays as it was); a path that names no picture leaves that layer empty but active.
    void Init(const LocationInfo& location);
};

} // namespace vorlix
