/*
 * Packs the player's progress and settings into a backup, and puts such a backup back in their
 * place. Restore works in a fixed order: it copies both present files aside, writes the save, then
 * the settings, and last updates the running game. Until the save is written, a failure removes
 * the copies made so far and reports that nothing changed; after that the restore counts as done,
 * and trouble with the settings only adds a sentence to the result.
 */
#include "core/main/ProgressTransfer.hpp"

#include "core/audio/AudioManager.hpp"
#include "core/data/DataIOController.hpp"
#include "core/data/GameData.hpp"
#include "core/main/GameContext.hpp"
#include "core/theme/MainUI.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/RegularFile.hpp"
#include "platform/system/SettingsStore.hpp"

#include <sys/stat.h>
#include <system_error>
#include <variant>

namespace vorlix {

namespace {

// Copies kept within the same second get "-2" to "-9".
constexpr int MAX_SAME_SECOND = 9;

std::filesystem::path userDataFile(Engine& engine) {
    // Joined as strings on purpose: the name starts with a slash, and the path operator `/` would
    // take it as absolute and drop the folder.
    return AppEnvironment::Of(engine).PersistentDataPath() + std::string(GameContext::DATA_FILE_NAME);
}

// Keeps a copy of the file at `path`, beside it, as NAME.before-restore-STAMP: the copy's path,
// an empty path when there is no file, or why it cannot be kept.
Result<std::filesystem::path> keepAside(const std::filesystem::path& path, std::size_t maxBytes,
                                        const std::string& when) {
    const RegularFile::Result file = RegularFile::Read(path, maxBytes);
    // No file is a success with an empty path, so callers test for empty before they remove or
    // mention the copy.
    if (file.status == RegularFile::Status::Missing) return std::filesystem::path();
    if (file.status != RegularFile::Status::Read) return Fail(file.Error);
    const std::string base = path.filename().string() + std::string(ProgressTransfer::BEFORE_RESTORE) + when;
    for (int n = 1; n <= MAX_SAME_SECOND; ++n) {
        // The first copy has the plain name, the second ends in "-2", the ninth in "-9"; a tenth
        // within the same second is refused.
        const std::filesystem::path copy = path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        struct stat existing {};
        // lstat looks at a link itself, so even a link to nothing counts as a taken name. Any
        // failure counts as free, and the write below then reports what is wrong.
        if (::lstat(copy.c_str(), &existing) == 0) continue;
        if (const Status written = AtomicFile::Write(copy, file.Bytes); !written.Ok()) return Fail(written.Error());
        return copy;
    }
    return Fail("too many restores within this second");
}

ProgressTransfer::Outcome refused(std::string reason) {
    ProgressTransfer::Outcome outcome;
    // The reason is placed inside a sentence, so it is passed without a closing full stop. Call
    // this only while the save and settings are still as they were, because the text promises
    // that.
    outcome.Line = "Not restored: " + std::move(reason) + ". Nothing was changed.";
    return outcome;
}

// The settings store brought to the backup's strings. Entries of other kinds are this device's
// own (another program's, a later version's) and stay as they are.
bool restoreSettings(Engine& engine, const SettingsStore::Contents& backup) {
    SettingsStore& store = SettingsStore::Of(engine);
    const RegularFile::Result file = RegularFile::Read(store.Path(), SettingsStore::MAX_FILE_BYTES);
    // Stays empty when the file cannot be read or parsed; then nothing is deleted and the backup's
    // strings are only added.
    SettingsStore::Contents now;
    if (file.status == RegularFile::Status::Read) {
        const std::string_view text(reinterpret_cast<const char*>(file.Bytes.data()), file.Bytes.size());
        if (auto parsed = SettingsStore::Parse(text)) now = std::move(parsed).Value();
    }
    // With keys a and b now and b and c in the backup, a is deleted here; below, b is set only if
    // its text differs, and c is added.
    for (const auto& [key, value] : now.Strings) {
        if (!backup.Strings.contains(key)) store.DeleteKey(key);
    }
    for (const auto& [key, value] : backup.Strings) {
        if (!store.HasKey(key) || store.GetString(key) != value) store.SetString(key, value);
    }
    return store.Save();
}

} // namespace

std::string ProgressTransfer::Figures(const UserData& user) {
    return "best " + std::to_string(user.HighScore) + ", total " + std::to_string(user.TotalCount) + ", gems " +
           std::to_string(user.GemCount);
}

ProgressTransfer::Backup ProgressTransfer::Make(Engine& engine) {
    std::vector<std::uint8_t> save;
    // The record in play is preferred to the file. The file serves when there is no controller or
    // its user record has not been loaded.
    if (const GameContext* main = GameContext::In(engine); main && main->HasData() && main->Data().UserPtr()) {
        save = DataIOController::Encode(main->Data().User());
    } else {
        const RegularFile::Result file = RegularFile::Read(userDataFile(engine), DataIOController::MAX_FILE_BYTES);
        // A save that is missing, unreadable or cannot be decoded is replaced by a default
        // UserData, so the backup then holds a fresh record.
        auto decoded = file.status == RegularFile::Status::Read ? DataIOController::Decode(file.Bytes)
                                                                : Result<UserData>(UserData());
        save = DataIOController::Encode(decoded.Ok() ? decoded.Value() : UserData());
    }
    // The settings as the store keeps them; a file it cannot read holds nothing it would use.
    std::string settings = SettingsStore::Format({});
    const RegularFile::Result file = RegularFile::Read(SettingsStore::Of(engine).Path(), SettingsStore::MAX_FILE_BYTES);
    if (file.status == RegularFile::Status::Read) {
        const std::string_view text(reinterpret_cast<const char*>(file.Bytes.data()), file.Bytes.size());
        // Parsed and formatted again rather than copied, so only text the store understands gets
        // into the backup.
        if (auto parsed = SettingsStore::Parse(text)) settings = SettingsStore::Format(*parsed);
    }
    return {ProgressBackup::FileName(Clock::Of(engine).Now()), ProgressBackup::Write(save, settings)};
}

ProgressTransfer::Outcome ProgressTransfer::Restore(Engine& engine, const std::filesystem::path& file) {
    auto read = ProgressBackup::ReadFile(file);
    if (!read) return refused(read.Error());
    return Restore(engine, read.Value());
}

ProgressTransfer::Outcome ProgressTransfer::Restore(Engine& engine, const ProgressBackup::Contents& backup) {
    const std::filesystem::path saveFile = userDataFile(engine);
    const std::filesystem::path settingsFile = SettingsStore::Of(engine).Path();
    // Taken once, so that the copies of the save and the settings carry the same stamp and can be
    // matched.
    const std::string when = Clock::Of(engine).Now().FileStamp();

    auto keptSave = keepAside(saveFile, DataIOController::MAX_FILE_BYTES, when);
    if (!keptSave) return refused("the progress now cannot be kept: " + keptSave.Error());
    const std::filesystem::path saveCopy = keptSave.Value();
    auto keptSettings = keepAside(settingsFile, SettingsStore::MAX_FILE_BYTES, when);
    std::error_code ignored;
    if (!keptSettings) {
        // Nothing was restored, so the copy has no use. Failure to remove it is ignored, as the
        // refusal is what the caller needs to hear.
        if (!saveCopy.empty()) std::filesystem::remove(saveCopy, ignored);
        return refused("the settings now cannot be kept: " + keptSettings.Error());
    }
    // Written before the settings, because this is the last step that can still refuse the
    // restore.
    if (!DataIOController::Of(engine).Save(saveFile.string(), backup.User, {}, Clock::Of(engine))) {
        if (!saveCopy.empty()) std::filesystem::remove(saveCopy, ignored);
        if (const auto& copy = keptSettings.Value(); !copy.empty()) std::filesystem::remove(copy, ignored);
        return refused("the save could not be written");
    }

    Outcome outcome;
    outcome.Restored = true;
    outcome.User = backup.User;
    outcome.KeptAs = saveCopy;
    outcome.Line = "Restored: " + Figures(backup.User) + ".";
    // A backup without settings leaves the store alone.
    if (backup.HasSettings && !restoreSettings(engine, backup.Settings)) {
        outcome.Line += " The settings could not be written.";
    }

    // Into play at once: the record the screens read, its sound setting and its backdrop.
    if (GameContext* main = GameContext::In(engine); main && main->HasData() && main->Data().UserPtr()) {
        GameData& data = main->Data();
        // Assigned into the existing record, not swapped for a new one, so whoever shares that
        // object sees the restored values.
        data.User() = backup.User;
        data.SetUserData(data.UserPtr()); // keeps the locations in range, as a load does
        // Reads the flag from the live record, so it must follow the assignment above.
        if (auto* audio = engine.FindObjectOfType<AudioManager>()) audio->ToggleIsAudioOn(data.User().IsAudioOn);
        if (auto* ui = engine.FindObjectOfType<MainUI>()) ui->Init(data);
    }
    Debug::Log("ProgressTransfer: " + outcome.Line +
               (saveCopy.empty() ? std::string(" There was no progress before it.")
                                 : " The progress before it is kept as " + saveCopy.string() + "."));
    return outcome;
}

std::filesystem::path ProgressTransfer::Newest(const std::filesystem::path& folder) {
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime;
    std::error_code error;
    // A folder that cannot be opened gives an empty path. An error on the way ends the walk, and
    // the best file found so far is returned.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from `error`, which the loop tests: trouble with one entry must not end the
        // walk.
        std::error_code ignored;
        if (!ProgressBackup::IsFileName(it->path().filename().string()) || !it->is_regular_file(ignored)) continue;
        const auto time = it->last_write_time(ignored);
        // The first match is taken without comparing, since a default file time need not be
        // earlier than real ones. Equal times are settled by the greater path, so the result does
        // not depend on the order in which the folder is listed.
        if (newest.empty() || time > newestTime || (time == newestTime && it->path() > newest)) {
            newest = it->path();
            newestTime = time;
        }
    }
    return newest;
}

} // namespace vorlix
