#pragma once

#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/Result.hpp"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

/// Key-value strings kept in a JSON object file. Every change is written through at once, as
/// a whole-file atomic replace, so a kill never loses or damages what was set before it.
/// Entries whose values are not strings (another program's, a later version's) are kept as
/// they are and written back with the very text they were read with. A missing file is an empty store; an unreadable
/// one (not a JSON object, not a regular file, above MAX_FILE_BYTES) is logged and read as empty, and kept aside
/// (UnreadableFile) before the next change replaces it.
class SettingsStore {
public:
    static constexpr std::string_view FILE_NAME = "settings.json";
    /// Far above any real settings file; a larger one is refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
    /// Deeper nesting than any settings file has; refused, as writing it back would recurse.
    static constexpr int MAX_NESTING = 64;

    /// What a store's file holds.
    struct Contents {
        std::map<std::string, std::string, std::less<>> Strings;
        /// The other entries, each value as the JSON text it was read as.
        std::map<std::string, std::string, std::less<>> Others;
        friend bool operator==(const Contents&, const Contents&) = default;
    };
    /// The contents of a file's text, or nullopt with `error` saying why it is not a store.
    static Result<Contents> Parse(std::string_view text);
    /// The text of a file holding `contents` (keys in order, two-space indents).
    static std::string Format(const Contents& contents);

    /// `engine`'s game store: FILE_NAME in its AppEnvironment's PersistentDataPath(), stamping
    /// what it keeps aside with the engine's clock. It follows a change of that folder (--data-dir),
    /// so take it anew rather than keeping the reference across such a change.
    template <class Keeper>
    static SettingsStore& Of(Keeper& engine) {
        return At(engine.template Service<Held>().store, AppEnvironment::Of(engine), Clock::Of(engine));
    }
    /// An engine's store, made when first asked for.
    struct Held;
    /// The store in `held` for the data folder `environment` names now, made anew when it changed.
    static SettingsStore& At(std::optional<SettingsStore>& held, const AppEnvironment& environment, const Clock& clock);

    /// A store kept in the file at `file` (read now); an unreadable file is kept aside under the
    /// time of `storeClock`, which must outlive the store.
    explicit SettingsStore(std::filesystem::path file, const Clock& storeClock = Clock::System());

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    /// Whether a string is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Removes `key`, whatever its value.
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the store to its file; returns false (and logs) when that fails.
    bool Save();

    const std::filesystem::path& Path() const { return path; }

private:
    void load();

    std::filesystem::path path;
    const Clock* clock;
    Contents contents;
    /// The file could not be read: keep it aside before the first write over it.
    bool keepOnSave = false;
};

struct SettingsStore::Held {
    std::optional<SettingsStore> store;
};

} // namespace vorlix
