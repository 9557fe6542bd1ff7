#pragma once

#include <filesystem>
#include <vector>

namespace vorlix {

/// The game's effects and fanfares, synthesised: sine and triangle voices with envelopes, a
/// little reverb, peaks normalised below -3 dBFS. The music is MusicArt's.
class SoundArt {
public:
    static constexpr int RATE = 44100;

    static bool WriteAll(const std::filesystem::path& resources);

    static std::vector<float> BlockMatched();
    static std::vector<float> BlockOffset();
    static std::vector<float> BlockFall();
    static std::vector<float> NewHighScore();
    static std::vector<float> NewLocation();
    static std::vector<float> PowerUpSlowSpeed();
    static std::vector<float> PowerUpIncreaseSize();
    static std::vector<float> PowerUpPrecision();
    static std::vector<float> ShopPurchase();
    static std::vector<float> GemsRewarded();
};

} // namespace vorlix
