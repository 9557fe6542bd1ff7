#pragma once

#include <filesystem>
#include <vector>

namespace vorlix {

/// The game's six sounds, synthesised: sine and triangle voices with envelopes, a little
/// reverb, peaks normalised below -3 dBFS. The title theme loops without a seam.
class SoundArt {
public:
    static constexpr int RATE = 44100;

    static bool WriteAll(const std::filesystem::path& resources);

    static std::vector<float> BlockMatched();
    static std::vector<float> BlockOffset();
    static std::vector<float> BlockFall();
    static std::vector<float> NewHighScore();
    static std::vector<float> NewLocation();
    static std::vector<float> Title();
};

} // namespace vorlix
