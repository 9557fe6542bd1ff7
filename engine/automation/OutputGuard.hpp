#pragma once

#include "engine/automation/AutomationScript.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

/// Keeps a script's outputs (`dump`, `screenshot`) off the files the game keeps: a script may
/// come from outside (a link in the browser, a file someone sent), and a picture written over
/// the save would wipe the player's progress.
class OutputGuard {
public:
    /// The data folder in use: on the desktop its save, settings and lock may not be replaced;
    /// in the browser nothing inside it may be written (outputs go to a scratch folder).
    static OutputGuard ForDataFolder(const std::filesystem::path& folder);
    /// Nothing inside `folder` when `names` is empty, else only those names directly in it.
    OutputGuard(std::filesystem::path folder, std::vector<std::string> names);

    /// Why writing `path` is refused, or nullopt when it may be written.
    std::optional<std::string> Refuse(const std::filesystem::path& path) const;
    /// The first output command of `script` that is refused, as "line N (...): why".
    std::optional<std::string> Refuse(const AutomationScript& script) const;

private:
    std::filesystem::path folder;
    std::vector<std::string> names;
};

} // namespace vorlix
