#pragma once

#include "platform/scene/Component.hpp"

#include <string>

namespace vorlix {

class Image;
class Text;

/// One location on the map: its picture (child "thumbnail"), a lock (child "lock") and the
/// running total that unlocks it (child "total-to-unlock") over a background image on the
/// button's own object. The selected button shows its two colours swapped.
class LocationButton : public Component {
public:
    inline static const std::string THUMBNAIL_IMAGE_PATH = "thumbnail";
    inline static const std::string LOCK_ICON_PATH = "lock";
    inline static const std::string TOTAL_TO_UNLOCK_PATH = "total-to-unlock";
    /// An optional child that names the unit under the total ("blocks in total"); it is
    /// coloured, shown and hidden with the total.
    inline static const std::string TOTAL_CAPTION_PATH = "total-caption";
    static constexpr float LOCKED_ALPHA = 0.25f;
    static constexpr float NORMAL_ALPHA = 1.0f;
    /// The selected card stands a little larger than the others: raised, whichever colour
    /// the swap gives its frame against the location's sky.
    static constexpr float SELECTED_SCALE = 1.06f;

    /// Colours the button (background dark; lock and total light) and shows whether it is
    /// locked. A `blockCountToUnlock` of 0 hides the total for good.
    void Init(const std::string& darkColor, const std::string& lightColor, bool isLocked, int blockCountToUnlock);
    /// Swaps the two colours and repaints the background with the new dark one; the selected
    /// card is raised.
    void ToggleSelected();

private:
    void updateColors();
    void updateLockedUI(bool isLocked);
    void setThumbnailAlpha(bool isLocked);
    void setBlockCountToUnlockText(int blockCountToUnlock);

    Image* background = nullptr;
    Image* locationThumbnail = nullptr;
    Image* lockIcon = nullptr;
    Text* totalToUnlock = nullptr;
    Text* totalCaption = nullptr;
    std::string darkColor;
    std::string lightColor;
    bool isSelected = false;
};

} // namespace vorlix
