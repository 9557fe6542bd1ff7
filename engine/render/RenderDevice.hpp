#pragma once

#include "engine/render/Coverage.hpp"
#include "engine/render/DrawList.hpp"

#include <cstdint>
#include <vector>

namespace vorlix {

/// What draws a DrawList: the GL renderer, or the headless recorder.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void Draw(const DrawList& list) = 0;
    /// What the last Draw sent to the GPU.
    struct DrawStats {
        long drawCalls = 0;
        long triangles = 0;
        /// Pixels covered by each pass's draws (while counting them), clipped to the screen.
        PassPixels pixels{};
    };
    /// Sums the pixels each pass covers into the draw stats from now on (a benchmark's view).
    virtual void CountPixels(bool on) { (void)on; }
    virtual DrawStats LastDrawStats() const { return {}; }
    /// Drawing the last list again would give the same pixels: nothing it showed was still
    /// missing (a picture decoding, a backdrop waiting to be composed).
    virtual bool LastDrawSettled() const { return true; }
    /// What the last Draw made is still what the screen shows (no new context since).
    virtual bool ShowsLastDraw() const { return true; }
    /// The pixels the last Draw produced, RGBA rows top first; false when this device makes none.
    virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
        (void)width;
        (void)height;
        (void)rgba;
        return false;
    }
    /// Returns once everything drawn so far is on the screen's buffer (a browser's WebGL draws in
    /// another process, and returns from the calls long before).
    virtual void WaitUntilDrawn() {}
    /// An object is about to be deleted: forget what was kept for its components.
    virtual void ObjectDestroyed(const GameObject&) {}
};

} // namespace vorlix
