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
        /// Pixels each pass shaded (while counting them): what its draws covered on the screen
        /// less what the depth test turned away.
        PassPixels pixels{};
        /// Pixels each pass's draws covered on the screen, from their geometry alone.
        PassPixels covered{};
    };
    /// Counts the pixels each pass shades into the draw stats from now on (a benchmark's view:
    /// the counted frames are drawn off the screen and cost a read-back each pass).
    virtual void CountPixels(bool on) { (void)on; }
    virtual DrawStats LastDrawStats() const { return {}; }
    /// The share of each side of the screen the backdrop and the world are drawn at (from 0.5 to
    /// 1), scaled up to the screen under a HUD drawn at full resolution.
    virtual void SetSceneScale(float scale) { (void)scale; }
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
    /// Draws `list` into a picture of its own size, off the screen (the screen keeps what it
    /// showed, and the next frame is drawn anew); RGBA rows top first. False when this device
    /// makes no pixels or cannot draw off the screen.
    virtual bool DrawPicture(const DrawList& list, std::vector<std::uint8_t>& rgba) {
        (void)list;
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
