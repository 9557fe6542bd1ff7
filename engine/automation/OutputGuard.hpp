#pragma once

#include "engine/automation/AutomationScript.hpp"
#include "platform/system/Result.hpp"

#include <filesystem>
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

    /// Whether `path` may be written; a refusal says why.
    Status Check(const std::filesystem::path& path) const;
    /// Whether every output command of `script` may run; the first refused one fails as
    /// "line N (...): why".
    Status Check(const AutomationScript& script) const;

private:
    std::filesystem::path folder;
    std::vector<std::string> names;
};

} // namespace vorlix
