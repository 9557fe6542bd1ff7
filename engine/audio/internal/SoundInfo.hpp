#pragma once

#include <filesystem>
#include <optional>

namespace vorlix {

/// Facts about a sound file read from its headers, without decoding it: the length of a
/// clip is known when there is no sound device to decode for.
class SoundInfo {
public:
    /// Seconds of sound in a PCM WAV or an Ogg Vorbis file; nullopt for anything else.
    static std::optional<float> Length(const std::filesystem::path& file);
};

} // namespace vorlix
