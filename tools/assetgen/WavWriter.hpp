#pragma once

#include <filesystem>
#include <vector>

namespace vorlix {

/// Writes mono 16-bit PCM WAV files (a 44-byte RIFF header and the samples).
class WavWriter {
public:
    static bool Write(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);
};

} // namespace vorlix
