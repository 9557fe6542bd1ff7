#pragma once

#include "core/scenes/VorlixScene.hpp"

namespace vorlix {

class StatsCard;
class ToggleButton;

/// Audio on or off, the player's figures, and the way to the information screen. The audio
/// button's tap runs both ToggleButton::Clicked (its picture) and ToggleAudioClicked (the stored
/// setting).
class SettingsScene : public VorlixScene {
public:
    ToggleButton* AudioButton = nullptr;
    /// The card of the player's figures; hidden until asked for.
    StatsCard* Stats = nullptr;

    /// Also shows the stored audio setting on AudioButton.
    void Init() override;
    void CloseClicked();
    void InfoClicked();
    /// Raises OnToggleIsAudioOn; the game controller flips, applies and saves the setting.
    void ToggleAudioClicked();
    /// The ad-free upgrade is sold by an app store; the button is there only where one is, and
    /// no build here has one, so it changes nothing.
    void NoAdsClicked();
    /// Shows the card of the player's figures; StatsCloseClicked hides it again.
    void StatsClicked();
    void StatsCloseClicked();
};

} // namespace vorlix
