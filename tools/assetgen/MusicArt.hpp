#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

/// The game's music: the title's theme and one quiet level track per location, each a loop
/// with no seam (rendered twice through the reverb and the second pass kept, so the tails of
/// the end already sound under the beginning). Kept at half the rate and a low bit rate: the
/// tracks travel with their locations' pictures, about 100 KB each.
class MusicArt {
public:
    /// The level tracks sit this far under full scale (RMS), well under the effects.
    static constexpr float LEVEL_RMS_DB = -24.0f;

    static bool WriteAll(const std::filesystem::path& resources);
    /// Only the title's theme (audio/title.ogg).
    static bool WriteTitle(const std::filesystem::path& resources);
    /// Only the track of location `id` (locations/<id>/music.ogg); false for an unknown id.
    static bool WriteLevel(const std::string& id, const std::filesystem::path& resources);

    /// Samples at the synthesis rate, exactly one loop long.
    static std::vector<float> Title();
    static std::vector<float> Level(const std::string& id);
};

} // namespace vorlix
