#pragma once

#include <string>
#include <string_view>

namespace vorlix {

/// How a location's block type (LocationInfo::blockType) names its object templates: the
/// sliding block at PREFIX + type, the tower's foundation at that path + FOUNDATION_SUFFIX.
/// Here, below the game controller and the blocks, because both need it: the controller
/// checks at start-up that every location's templates exist.
struct BlockTemplatePath {
    static constexpr const char* PREFIX = "3d/blocks/";
    static constexpr std::string_view FOUNDATION_SUFFIX = "-foundation";

    static std::string Block(std::string_view type) { return std::string(PREFIX).append(type); }
    static std::string Foundation(std::string_view type) { return Block(type).append(FOUNDATION_SUFFIX); }
};

} // namespace vorlix
