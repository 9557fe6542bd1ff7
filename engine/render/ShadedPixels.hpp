#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

/// Counts the pixels the rasterizer shades, as the depth test lets them through: a frame is
/// drawn into this framebuffer, whose stencil goes up by one wherever a draw's fragment passed,
/// and each Take reads the sum since the last one. A fragment that the depth test turned away
/// before its shader ran is not counted; one shaded and then blended away is.
/// For a benchmark's frames (a read-back per Take); needs a current GL ES 3 context for its whole life.
class ShadedPixels {
public:
    ShadedPixels() = default;
    ~ShadedPixels();
    ShadedPixels(const ShadedPixels&) = delete;
    ShadedPixels& operator=(const ShadedPixels&) = delete;

    /// Binds the counting framebuffer (made, or made again, at this size), counts cleared and
    /// counting on; false when the driver cannot, and then nothing is bound.
    bool Begin(int width, int height);
    /// The fragments counted since Begin or the last Take; the counts start again from zero.
    /// The framebuffer's colours are lost; its depth and the GL state draws rely on are kept.
    double Take();
    /// Counting off; the framebuffer stays bound until the caller binds another.
    void End();
    unsigned Framebuffer() const { return framebuffer; }
    /// The context was replaced and took the objects with it: made again at the next Begin.
    void Forget();

private:
    void release();

    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depthStencil = 0;
    unsigned program = 0;
    unsigned vao = 0;
    int valueLocation = -1;
    int width = 0;
    int height = 0;
    bool failed = false;
    std::vector<std::uint8_t> readBack;
};

} // namespace vorlix
