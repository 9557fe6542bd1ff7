#pragma once

#include "engine/scene/Component.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/system/Result.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

class Text;

/// The results' Share control and the picture it makes: a portrait card of the tower as it was
/// built, with the score, the location's name over its own backdrop, and the date, drawn off
/// the screen by the game's renderer. The desktop keeps it in the pictures folder (ShareFiles)
/// and says where; the browser hands it to the page (app/web/share.js), which shares or
/// downloads it. A challenge's card carries the challenger's run, so sharing passes it on.
/// Sits on the level's root beside LevelScene; the setup fills the fields.
class ShareControl : public Component {
public:
    static constexpr int CARD_WIDTH = 1080;
    static constexpr int CARD_HEIGHT = 1350;
    /// Where on the card the tower stands whole (fractions of the card from its lower left).
    static constexpr Rect TOWER_AREA{0.1f, 0.22f, 0.8f, 0.45f};
    /// Half the view height, in world units, below which a short tower is not enlarged.
    static constexpr float MINIMUM_VIEW = 420;

    /// The Share control: shown with the next control while the results stand.
    GameObject* Button = nullptr;
    /// The level's HUD canvas, left out of the card.
    GameObject* Hud = nullptr;
    /// The card's own canvas and labels: inactive but while the card is drawn.
    GameObject* Card = nullptr;
    Text* CardScore = nullptr;
    Text* CardLocation = nullptr;
    Text* CardDate = nullptr;
    /// "Can you beat 12?" on a challenge's card; its plate (the parent) is hidden on others.
    Text* CardChallenge = nullptr;
    /// The pill that says where the card went, or why it did not.
    GameObject* Pill = nullptr;
    Text* PillText = nullptr;

    /// Makes the card and hands it to the player.
    void Share();
    /// Draws the card of the level as it stands now into `rgba` (CARD_WIDTH x CARD_HEIGHT, rows
    /// top first); a failure when this run draws no pixels.
    Status DrawCard(std::vector<std::uint8_t>& rgba);
    /// The date as the card shows it: "4 January 2027".
    static std::string CardDateText(const std::string& isoDate);

protected:
    void LateUpdate() override;

private:
    void fillCard();
    void say(const std::string& line);
};

} // namespace vorlix
