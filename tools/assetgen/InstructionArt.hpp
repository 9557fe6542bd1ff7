#pragma once

#include <filesystem>

#include "tools/assetgen/Canvas.hpp"

namespace vorlix {

/// The two instruction pictures of the title screen: how a tap stacks and cuts a block, and
/// what each power-up does. Light tones on soft translucent panels, no text.
class InstructionArt {
public:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 720;
    /// The title screen draws them in an 840x630 box: drawn at 960x720, written at that size.
    static constexpr int FILE_WIDTH = 840;
    static constexpr int FILE_HEIGHT = 630;

    static bool WriteAll(const std::filesystem::path& resources);

    static Canvas BasicInstructions();
    static Canvas PowerUpInstructions();
};

} // namespace vorlix
