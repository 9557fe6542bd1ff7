#pragma once

#include <algorithm>

namespace vorlix {

/// Pixel size of the screen (the window's drawable) an engine draws on, shared by its cameras
/// and its UI.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    int Width() const { return width; }
    int Height() const { return height; }
    /// Set by the backend when the window's drawable changes (and by tests); sizes below 1 become 1.
    void SetSize(int newWidth, int newHeight) {
        width = std::max(newWidth, 1);
        height = std::max(newHeight, 1);
    }

private:
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
};

} // namespace vorlix
