#pragma once

#include "engine/scene/Component.hpp"

#include <string>
#include <vector>

namespace vorlix {

class Image;
class RectTransform;
class Text;

/// One location on the map: its picture (child "thumbnail"), a lock (child "lock") and the
/// running total that unlocks it (child "total-to-unlock") over a background image on the
/// button's own object. The selected button shows its two colours swapped.
///
/// Where a location's pictures arrive after the start (the browser's resource packs), the card
/// asks for them once the location can be played or the card is in view, shows how far they
/// have come on a ring of dots (child "pack-ring"), and, when they cannot be had now, says so
/// (child "pack-note").
class LocationButton : public Component {
public:
    inline static const std::string THUMBNAIL_IMAGE_PATH = "thumbnail";
    inline static const std::string LOCK_ICON_PATH = "lock";
    inline static const std::string TOTAL_TO_UNLOCK_PATH = "total-to-unlock";
    /// An optional child that names the unit under the total ("blocks in total"); it is
    /// coloured, shown and hidden with the total.
    inline static const std::string TOTAL_CAPTION_PATH = "total-caption";
    inline static const std::string PACK_RING_PATH = "pack-ring";
    inline static const std::string PACK_NOTE_PATH = "pack-note";
    inline static const std::string NEEDS_CONNECTION = "Needs a connection once";
    static constexpr float LOCKED_ALPHA = 0.25f;
    /// Opacity of the ring's dots not yet reached.
    static constexpr float RING_TRACK_ALPHA = 0.3f;

    /// The resource pack of this location's pictures (ResourcePacks); "" when they come with
    /// the start.
    std::string Pack;
    /// The strip the card scrolls in: a card within it asks for its pack.
    const RectTransform* Viewport = nullptr;
    /// The thumbnail's picture path: drawn once the pack that holds it has arrived.
    std::string ThumbnailPath;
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
    /// Whether the location's pictures are here, so that it can be played.
    bool PackReady() const;

protected:
    void Update() override;

private:
    void updatePack();
    bool inView() const;
    void updateColors();
    void updateLockedUI(bool isLocked);
    void setThumbnailAlpha(bool isLocked);
    void setBlockCountToUnlockText(int blockCountToUnlock);

    Image* background = nullptr;
    Image* locationThumbnail = nullptr;
    Image* lockIcon = nullptr;
    Text* totalToUnlock = nullptr;
    Text* totalCaption = nullptr;
    GameObject* packRing = nullptr;
    std::vector<Image*> ringDots;
    Text* packNote = nullptr;
    bool locked = false;
    bool thumbnailShown = false;
    std::string darkColor;
    std::string lightColor;
    bool isSelected = false;
};

} // namespace vorlix
