#pragma once

#include "engine/pictures/Picture.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

#include <cstdint>
#include <vector>

namespace vorlix {

class GameObject;
class Text;

/// Everything one frame draws, in order, built from the scenes by the RenderSystem and
/// handed to a RenderDevice (the GL renderer, or the headless recorder). Refers to scene
/// objects, so it is only valid within the frame that built it. Its vectors keep their
/// capacity from frame to frame.
struct DrawList {
    /// A UI graphic: a picture or plain (rounded) rectangle, or a text label.
    struct Ui {
        enum class Kind { Image, Text };
        Kind kind = Kind::Image;
        CanvasLayer layer = CanvasLayer::Ui;
        Matrix4 toPixels{1.0f}; ///< local units to drawable pixels (origin lower left)
        Rect rect;              ///< where it draws, in local units
        Vector4 uv{0, 0, 1, 1}; ///< picture part: left, top, right, bottom (rows top first)
        Color color;            ///< final colour, alpha included
        const Picture* picture = nullptr;
        const Text* text = nullptr;
        float cornerRadius = 0; ///< local units
        bool clipped = false;
        Rect clip; ///< drawable pixels, origin lower left
        const GameObject* object = nullptr;
    };
    /// A box mesh, or one face group of it.
    struct Mesh {
        Matrix4 model{1.0f};      ///< unit cube (-0.5..0.5) to world
        Vector3 boxSize{1, 1, 1}; ///< world size along the box's own axes (for the edge shading)
        const Material* material = nullptr;
        int faceGroup = -1; ///< -1 every face, else MeshRenderer's slot
        float depth = 0;    ///< distance along the view, for ordering see-through boxes
        const GameObject* object = nullptr;
    };
    /// A picture on an object's x-y plane in the world.
    struct Sprite {
        Matrix4 model{1.0f}; ///< unit quad (-0.5..0.5) to world
        const Picture* picture = nullptr;
        Color color;
        int order = 0;
        float depth = 0;
        const GameObject* object = nullptr;
    };
    struct View {
        bool active = false; ///< false: no camera draws, there is no world this frame
        Matrix4 view{1.0f};
        Matrix4 projection{1.0f};
        Color background{0, 0, 0, 0};
        const GameObject* camera = nullptr;
    };
    struct Light {
        Vector3 towardLight{0.33f, 0.83f, -0.45f};
        Vector3 color{0.85f, 0.85f, 0.85f};
        Vector3 ambient{0.45f, 0.45f, 0.5f};
    };

    std::uint64_t frame = 0;
    int width = 0; ///< drawable pixels
    int height = 0;
    float pixelsPerUnit = 1; ///< Canvas::ScaleFactor()
    Color clearColor = Color::Black();
    std::vector<Ui> backdrop; ///< Background canvases, before the world
    View camera;
    Light light;
    std::vector<Mesh> meshes; ///< opaque ones near to far, then see-through ones far to near
    size_t firstTransparentMesh = 0;
    std::vector<Sprite> sprites; ///< after the meshes, by order
    std::vector<Ui> ui;          ///< UI canvases, then overlays
    int meshesCulled = 0;        ///< boxes outside the view, not drawn

    void Clear() {
        backdrop.clear();
        meshes.clear();
        sprites.clear();
        ui.clear();
        camera = View{};
        light = Light{};
        firstTransparentMesh = 0;
        meshesCulled = 0;
    }
};

} // namespace vorlix
