#pragma once

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderDevice.hpp"

#include <span>
#include <string>
#include <string_view>

namespace vorlix {

/// One thing the last frame drew, as the headless recorder keeps it.
struct DrawnItem {
    enum class Kind { Image, Label, Mesh, Sprite };
    Kind kind = Kind::Image;
    CanvasLayer layer = CanvasLayer::Ui; ///< UI items
    std::string object;                  ///< the drawing object's name
    std::string text;                    ///< labels
    std::string picture;                 ///< picture path, empty for a plain rectangle
    Rect rect;                           ///< UI items: axis-aligned, canvas units
    Bounds bounds;                       ///< meshes and sprites: world bounds
    Color color;
    bool clipped = false;
    Rect clip; ///< canvas units
};

/// The headless backend's renderer: draws nothing, remembers what the last frame would
/// have drawn, in drawing order, so that tests can look. Reuses its storage frame to frame.
class FrameRecorder : public RenderDevice {
public:
    void Draw(const DrawList& list) override;

    std::span<const DrawnItem> Items() const { return {items.data(), count}; }
    size_t Count(DrawnItem::Kind kind) const;
    /// The first item of that kind drawn by an object of that name, or null.
    const DrawnItem* Find(std::string_view objectName, DrawnItem::Kind kind) const;
    /// The label drawn by an object of that name, or null.
    const DrawnItem* FindLabel(std::string_view objectName) const { return Find(objectName, DrawnItem::Kind::Label); }
    /// Position in drawing order of an object's first item, or -1.
    int IndexOf(std::string_view objectName) const;
    bool WorldDrawn() const { return worldDrawn; }
    int MeshesCulled() const { return culled; }
    std::uint64_t FramesDrawn() const { return frames; }

private:
    DrawnItem& next();

    std::vector<DrawnItem> items;
    size_t count = 0;
    bool worldDrawn = false;
    int culled = 0;
    std::uint64_t frames = 0;
};

} // namespace vorlix
