#pragma once

#include "core/scenes/VorlixScene.hpp"

namespace vorlix {

class ToggleButton;

/// Audio on or off, and the way to the information screen. The audio button's tap runs both
/// ToggleButton::Clicked (its picture) and ToggleAudioClicked (the stored setting).
class SettingsScene : public VorlixScene {
public:
    ToggleButton* AudioButton = nullptr;

    /// Also shows the stored audio setting on AudioButton.
    void Init() override;
    void CloseClicked();
    void InfoClicked();
    /// Raises OnToggleIsAudioOn; the game controller flips, applies and saves the setting.
    void ToggleAudioClicked();
    /// Placeholders for features the game does not offer yet: they change nothing.
    void NoAdsClicked();
    void StatsClicked();
};

} // namespace vorlix
