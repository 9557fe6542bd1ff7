#pragma once

#include "core/data/AdData.hpp"
#include "core/data/ExternalLinks.hpp"
#include "core/data/LocationInfo.hpp"
#include "core/data/ProductData.hpp"

#include "platform/system/Result.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlix {

/// The game configuration document ("data/game"). Field names are the document's keys.
struct GameJSON {
    std::vector<LocationInfo> locations; ///< in unlock order, at least one
    std::vector<std::string> audioFiles; ///< clip paths in SoundType order: the six first, then any of the later ones
    AdData adData;
    ProductData productData;
    ExternalLinks links;
    std::int32_t gemsPerMatch = 0;
    std::int32_t gemsPer10Blocks = 0;
    std::int32_t gemsPerNewHighScore = 0;

    friend bool operator==(const GameJSON&, const GameJSON&) = default;
};

/// The configuration, or one message naming the file and the key or position that is wrong.
using GameJSONResult = Result<GameJSON>;

/// Whether the game has a block template of this name (a location's "blockType").
using BlockTemplateCheck = std::function<bool(const std::string& blockType)>;

/// Reads a configuration document. Every key the game uses is required and must have its type;
/// "adData" and "productData" may be left out as a whole (no rule reads them) but are checked
/// when present. Keys no record has are ignored, each with a log line, so a misspelt optional
/// key is seen. Beyond types: at least one location, six to eleven audio files, at least two
/// rate links (the document serves both platforms), colours "#" with 6 or 8 hex digits,
/// integers within 32 bits; with `hasBlockTemplate`, every location's block type must be one the
/// game has.
GameJSONResult ParseGameJSON(std::string_view text, std::string_view sourceName,
                             const BlockTemplateCheck& hasBlockTemplate = {});

/// Reads the packaged configuration at `resourcePath` ("data/game"); a missing or unreadable
/// resource is an error too.
GameJSONResult LoadGameJSON(std::string_view resourcePath, const BlockTemplateCheck& hasBlockTemplate = {});

} // namespace vorlix
