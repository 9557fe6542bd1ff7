#include "engine/automation/OutputGuard.hpp"

#include "platform/system/DataFolderLock.hpp"
#include "platform/system/PersistentStorage.hpp"
#include "platform/system/SettingsStore.hpp"

#include <algorithm>

namespace vorlix {

namespace fs = std::filesystem;

namespace {
// The file a path names once links and "..", as far as they exist, are resolved: a link or a
// detour cannot lead a write into the folder unseen.
fs::path resolved(const fs::path& path) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path).lexically_normal() : out;
}

bool within(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}
} // namespace

OutputGuard OutputGuard::ForDataFolder(const fs::path& folder) {
    const std::string browser = PersistentStorage::BrowserMountPoint();
    if (!browser.empty() && resolved(folder) == resolved(browser)) return OutputGuard(folder, {});
    // The save's name is the game's own (its controller's DATA_FILE_NAME), which this layer cannot see.
    return OutputGuard(folder, {"user-data", std::string(SettingsStore::FILE_NAME),
                                std::string(DataFolderLock::LOCK_FILE_NAME)});
}

OutputGuard::OutputGuard(fs::path f, std::vector<std::string> n) : folder(resolved(f)), names(std::move(n)) {
    // "a/b/" and "a/b" are one folder.
    if (!folder.empty() && folder.filename().empty()) folder = folder.parent_path();
}

Status OutputGuard::Check(const fs::path& path) const {
    const fs::path target = resolved(path);
    if (names.empty()) {
        if (within(target, folder))
            return Fail("may not write into " + folder.string() + ", where the game keeps the player's progress");
        return {};
    }
    const std::string name = target.filename().string();
    if (target.parent_path() == folder && std::find(names.begin(), names.end(), name) != names.end())
        return Fail("may not replace " + (folder / name).string() + ", which the game keeps in its data folder");
    return {};
}

Status OutputGuard::Check(const AutomationScript& script) const {
    using Op = AutomationScript::Op;
    for (const AutomationScript::Command& c : script.Commands()) {
        if (c.op != Op::Dump && c.op != Op::Screenshot) continue;
        const Status allowed = Check(c.name);
        if (!allowed.Ok()) return Fail("line " + std::to_string(c.line) + " (" + c.source + "): " + allowed.Error());
    }
    return {};
}

} // namespace vorlix
