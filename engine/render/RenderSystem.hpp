#pragma once

#include "engine/render/DrawList.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/RenderScale.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/Result.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorlix {

class Image;

class DirectionalLight;

/// Draws the scenes at the end of every frame: the backdrop canvases, then the world from
/// the main camera (boxes outside its view are skipped), then the UI canvases by sort
/// order, then the overlays. Reads the canvases from the UiSystem (added before it), and the
/// meshes, sprites and lights from the engine's lists of active ones.
/// A steady frame allocates nothing.
class RenderSystem : public Subsystem {
public:
    /// Draws through a device that lives longer than this system (the backend's).
    explicit RenderSystem(RenderDevice& borrowed);
    /// Draws through a device of its own (a headless recorder).
    explicit RenderSystem(std::unique_ptr<RenderDevice> own);

    void FrameEnd(Engine& engine) override;
    /// False: frames are drawn only for a screenshot. A run with no window to show them in
    /// (headless, taking pictures) spends its time on the frames it keeps.
    bool DrawsEveryFrame = true;
    /// A frame whose list would draw the same picture as the last one drawn is not drawn: the
    /// window still shows it, and a still screen costs no shading.
    bool SkipsUnchangedFrames = true;
    /// Whether this frame's end drew (and so has something new to present).
    bool DrewLastFrame() const { return drewLastFrame; }
    /// The next frame is drawn whatever it shows (the window lost what it showed).
    void Invalidate() { lastPrint.reset(); }
    void ObjectDestroyed(GameObject& object) override { device->ObjectDestroyed(object); }

    /// Decoded pictures nobody drew for this long give their pixels back (checked every
    /// RELEASE_CHECK_FRAMES frames drawn).
    static constexpr double UNTAKEN_DECODE_SECONDS = 2.0;
    static constexpr std::uint64_t RELEASE_CHECK_FRAMES = 60;

    /// A canvas whose root is this object is not drawn (a picture made of the scenes without
    /// their HUD); null draws every canvas.
    const GameObject* LeftOut = nullptr;
    /// Builds the frame the scenes show now.
    void Build(Engine& engine, DrawList& out);
    /// Draws the current state again and writes it as a PNG; a failure says why it cannot.
    Status SaveScreenshot(Engine& engine, const std::string& path);

    /// Draws what the scenes show now at the engine's screen size into `rgba`, off the screen
    /// (every picture in it decoded); a failure when the device draws no pixels.
    Status DrawPicture(Engine& engine, std::vector<std::uint8_t>& rgba);

    RenderDevice& Device() { return *device; }
    /// The scene's resolution on a dense screen: chosen from the frames' times, or held.
    RenderScale& SceneScale() { return sceneScale; }

private:
    void collectMeshes(Engine& engine, DrawList& out);
    void collectSprites(Engine& engine, DrawList& out);
    void addUi(const UiElement& element, CanvasLayer layer, std::vector<DrawList::Ui>& out) const;
    /// A covering picture on a rectangle wider than it: at full height, with mirrored copies
    /// beside it or alone in the middle (Image::WhenWider).
    void addWider(const DrawList::Ui& item, const Image& image, float pictureAspect,
                  std::vector<DrawList::Ui>& out) const;

    std::unique_ptr<RenderDevice> owned;
    RenderDevice* device;
    DrawList list;
    Frustum frustum = Frustum::FromMatrix(Matrix4(1.0f));
    float pixelsPerUnit = 1;
    Screen screen;                          // the engine's, as this frame's list is built
    std::optional<std::uint64_t> lastPrint; // the last drawn list's, while the window shows it
    RenderScale sceneScale;
    float drawnScale = 0; // none yet: the device is told at the first frame
    bool drewLastFrame = false;
    std::uint64_t drawnFrames = 0;
    std::vector<const MeshRenderer*> candidates; // this frame's meshes at the camera's heights
};

} // namespace vorlix
