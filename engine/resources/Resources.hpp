#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

/// Packaged resources, named as the game names them: a path under the resources folder
/// without its extension ("data/game" is resources/data/game.json).
class Resources {
public:
    /// The resources folder: VORLIX_RESOURCES, else the one beside the program (ResourceRoot).
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    /// The file for a resource path, trying the given extensions in order; nullopt when none
    /// exists or the path tries to leave the resources folder.
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions);

    /// Text resources: .json, then .txt, then the path as it stands.
    static std::optional<std::string> LoadText(std::string_view path);
};

} // namespace vorlix
