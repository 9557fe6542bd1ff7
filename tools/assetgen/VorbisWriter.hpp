#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vorlix {

/// Writes mono Ogg Vorbis files. Every SDL_mixer the game runs on decodes them: Debian's
/// through libvorbisfile, the browser build through the stb_vorbis decoder it carries. At the
/// quality used here they are a tenth of the PCM and sound the same.
class VorbisWriter {
public:
    /// Vorbis VBR quality, -0.1 .. 1.0.
    static constexpr float QUALITY = 0.8f;

    /// Encodes `samples` (-1 .. 1) into `file` at `quality`. The stream's serial number is
    /// fixed, so the same samples always give the same bytes.
    static bool Write(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
                      std::uint32_t serial, float quality = QUALITY);

    /// What a decoder gets back from `file`: samples of the first channel, -1 .. 1.
    static std::optional<std::vector<float>> Decode(const std::filesystem::path& file);
};

} // namespace vorlix
