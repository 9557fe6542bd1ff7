/*
 * Handles the taps of the settings screen. Audio changes go out as an event, while backup and
 * restore run through ProgressTransfer and PlayerFiles and report through say. Where a file can be
 * asked for, a restore takes one tap and a callback; elsewhere it takes two, with `offered`
 * carrying the chosen file from the first to the second.
 */
#include "screens/settings/SettingsScene.hpp"

#include "core/data/GameData.hpp"
#include "core/events/SettingsEvents.hpp"
#include "core/main/ProgressTransfer.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/PlayerFiles.hpp"
#include "screens/common/ToggleButton.hpp"
#include "screens/settings/StatsCard.hpp"

#include <utility>
#include <variant>

namespace vorlix {

void SettingsScene::Init() {
    VorlixScene::Init();
    addListeners();
    if (AudioButton && data) AudioButton->SetIsOn(data->User().IsAudioOn);
}

void SettingsScene::CloseClicked() { GotoScene(SceneType::Title, false); }

void SettingsScene::InfoClicked() { GotoScene(SceneType::Info, false); }

void SettingsScene::ToggleAudioClicked() { SettingsEvents::Of(GetEngine()).TriggerToggleIsAudioOn(); }

void SettingsScene::NoAdsClicked() {}

void SettingsScene::StatsClicked() {
    if (Stats && data) Stats->Show(*data);
}

void SettingsScene::StatsCloseClicked() {
    if (Stats) Stats->Hide();
}

void SettingsScene::say(const std::string& line) {
    // The text is set before the card is shown; either may be absent.
    if (BackupText) BackupText->SetText(line);
    if (BackupCard) BackupCard->SetActive(true);
}

void SettingsScene::BackUpClicked() {
    // Withdraws an earlier offer, so that the next restore tap searches again and can find the
    // backup made here.
    offered.clear();
    const ProgressTransfer::Backup backup = ProgressTransfer::Make(GetEngine());
    const PlayerFiles::Given given = PlayerFiles::Give(backup.Name, backup.Bytes);
    if (!given.Error.empty()) {
        Debug::Log("SettingsScene: no backup: " + given.Error);
        say("The backup could not be saved: " + given.Error);
        return;
    }
    Debug::Log("SettingsScene: progress backed up to " + given.Where);
    if (PlayerFiles::CanAsk()) {
        say("Downloaded as " + given.Where + ".\nRestore it here or on another device.");
    } else {
        const std::filesystem::path file(given.Where);
        say("Saved as " + file.filename().string() + "\nin " + PlayerFiles::Shown(file.parent_path()) + ".");
    }
}

void SettingsScene::RestoreClicked() {
    if (PlayerFiles::CanAsk()) {
        offered.clear();
        // Answered once the player has chosen; nothing happens if they leave the screen first.
        Ref<SettingsScene> self(this);
        // The callback can run after this screen is gone, so it holds the Ref and tests it; a
        // captured `this` could dangle. A false return means no choice can be made, and the player
        // is told.
        if (!PlayerFiles::Ask([self](const std::string& path) {
                if (SettingsScene* screen = self.Get()) {
                    screen->RestoreFrom(path);
                } else {
                    Debug::Log("SettingsScene: a backup was chosen after the settings closed; nothing was restored");
                }
            })) {
            say("No file can be chosen here.");
        }
        return;
    }
    if (!offered.empty()) {
        // Empties `offered` while taking the file, so whether or not the restore succeeds, a
        // further tap starts with a new search.
        const std::filesystem::path file = std::exchange(offered, {});
        RestoreFrom(file);
        return;
    }
    const std::filesystem::path folder = PlayerFiles::DownloadFolder();
    const std::filesystem::path newest = ProgressTransfer::Newest(folder);
    if (newest.empty()) {
        say("No backup in " + PlayerFiles::Shown(folder) + ".\nBack up on the other device and put the file there.");
        return;
    }
    // Read before it is offered: an unreadable file is reported now, and the question below can
    // quote the figures it holds.
    auto read = ProgressBackup::ReadFile(newest);
    if (!read) {
        say("Not restored: " + read.Error() + ".");
        return;
    }
    // Set only once the file has been read, so a non-empty `offered` means that the next tap is
    // the confirmation.
    offered = newest;
    say("Restore " + newest.filename().string() + "\nfrom " + PlayerFiles::Shown(folder) + ": " +
        ProgressTransfer::Figures(read.Value().User) +
        "?\nTap Restore progress again. Your progress now is kept aside.");
}

// Both ways of restoring end here. A failed restore leaves the colours and the audio picture as
// they are, but its line is still shown.
void SettingsScene::RestoreFrom(const std::filesystem::path& file) {
    const ProgressTransfer::Outcome outcome = ProgressTransfer::Restore(GetEngine(), file);
    if (!outcome.Restored) Debug::Log("SettingsScene: " + outcome.Line);
    if (outcome.Restored && data) {
        // The restored location's colours and the restored sound setting.
        if (subSceneUI) subSceneUI->Init(*data);
        // Sets the picture from the restored value; Clicked would flip it whatever that value is.
        if (AudioButton) AudioButton->SetIsOn(data->User().IsAudioOn);
    }
    say(outcome.Line);
}

} // namespace vorlix
