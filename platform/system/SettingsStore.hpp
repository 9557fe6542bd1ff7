#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vorlix {

/// Key-value strings kept in a JSON object file. Every change is written through at once, as
/// a whole-file atomic replace, so a kill never loses or damages what was set before it.
/// A missing file is an empty store; an unreadable one is logged and read as empty (the next
/// change replaces it).
class SettingsStore {
public:
    static constexpr std::string_view FILE_NAME = "settings.json";

    /// The game's store: FILE_NAME in AppEnvironment::PersistentDataPath(). It follows a change
    /// of that folder (tests and --data-dir), so take it anew rather than keeping the reference
    /// across such a change.
    static SettingsStore& Default();

    /// A store kept in the file at `path` (read now).
    explicit SettingsStore(std::filesystem::path path);

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the store to its file; returns false (and logs) when that fails.
    bool Save() const;

    const std::filesystem::path& Path() const { return path; }

private:
    void load();

    std::filesystem::path path;
    std::map<std::string, std::string, std::less<>> values;
};

} // namespace vorlix
