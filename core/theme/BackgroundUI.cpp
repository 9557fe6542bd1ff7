/*
 * Loads a location's pictures into whichever of the three layers are set, treating the sun as the
 * one layer that can be switched off.
 */
#include "core/theme/BackgroundUI.hpp"

#include "core/data/LocationInfo.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/ui/Graphic.hpp"

namespace vorlix {

void BackgroundUI::Init(const LocationInfo& location) {
    if (Background) Background->SetSprite(Picture::Load(GetEngine(), location.background));
    if (Foreground) Foreground->SetSprite(Picture::Load(GetEngine(), location.foreground));
    if (!Sun) return;
    if (location.sun.empty()) {
        Sun->gameObject().SetActive(false);
    } else {
        Sun->SetSprite(Picture::Load(GetEngine(), location.sun));
        // Needed after a location without a sun, which left this layer inactive.
        Sun->gameObject().SetActive(true);
    }
}

} // namespace vorlix
