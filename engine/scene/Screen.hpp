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

    /// Drawable pixels to a point of the window across (a phone's 2 or 3; 1 on most desktops).
    float PixelRatio() const { return pixelRatio; }
    void SetPixelRatio(float ratio) { pixelRatio = ratio > 0 ? ratio : 1.0f; }

private:
    float pixelRatio = 1;
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
};

} // namespace vorlix
