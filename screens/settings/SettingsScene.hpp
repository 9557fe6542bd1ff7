#pragma once

#include "core/scenes/VorlixScene.hpp"

#include <filesystem>
#include <string>

namespace vorlix {

class StatsCard;
class Text;
class ToggleButton;

/// Audio on or off, the player's figures, a backup of the progress and its restore, and the way
/// to the information screen. The audio button's tap runs both ToggleButton::Clicked (its
/// picture) and ToggleAudioClicked (the stored setting).
class SettingsScene : public VorlixScene {
public:
    ToggleButton* AudioButton = nullptr;
    /// The card of the player's figures; hidden until asked for.
    StatsCard* Stats = nullptr;
    /// The line under the backup buttons: where a backup went, what a restore did; on
    /// BackupCard, which shows once there is something to say.
    Text* BackupText = nullptr;
    GameObject* BackupCard = nullptr;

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
    /// Gives the player a backup file of the progress and the settings (ProgressTransfer): into
    /// the download folder on the desktop, where BackupText then says; a download in the browser.
    void BackUpClicked();
    /// In the browser: asks for a backup file (the page's file picker) and restores it. On the
    /// desktop: the first tap finds the newest backup in the download folder and says what it
    /// holds; a second tap restores it. BackupText tells what was restored, or why nothing was.
    void RestoreClicked();

    /// Restores the backup at `file` and says what came of it.
    void RestoreFrom(const std::filesystem::path& file);

private:
    void say(const std::string& line);

    /// The backup the next restore tap restores (desktop), once the player has seen what it holds.
    std::filesystem::path offered;
};

} // namespace vorlix
