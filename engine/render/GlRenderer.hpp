#pragma once

#include "engine/pictures/Picture.hpp"
#include "engine/render/GlPrograms.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/ShadedPixels.hpp"
#include "engine/render/TextCache.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace vorlix {

/// Draws a DrawList with OpenGL ES 3.0 (`#version 300 es` shaders, the language phones and
/// WebGL2 speak). Needs a current context for its whole life. Boxes are lit by one
/// directional light with ambient and a soft highlight along their edges; UI rectangles get
/// their rounded corners from a distance function in the shader; pictures are uploaded on
/// first use and their pixels dropped from memory afterwards.
///
/// Each kind of thing has its own shader variant (GlPrograms); what covers its pixels wholly is
/// drawn without blending, opaque boxes nearest first; the backdrop's layers are composed once
/// into one texture, drawn as one opaque copy until they or the window's size change.
class GlRenderer : public RenderDevice {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and makes the buffers; false with a message when the context cannot.
    bool Init(std::string& error);
    /// Linked programs are kept in `folder` and taken from there at the next start; before Init.
    void KeepProgramsIn(const std::filesystem::path& folder) { programs.KeepBinaries(ProgramBinaryCache(folder)); }
    /// Makes the context (and calls Init) when the first frame is drawn, after that frame's
    /// pictures are decoded and its labels rendered; false with a message when it cannot.
    /// With a `budgetMs` above 0 that work is shared out over the frames after the first, each
    /// doing at least a band of a picture's rows or one label and no more once it has spent
    /// `budgetMs`, and nothing is drawn before it is all done: a page that shows something of
    /// its own meanwhile stays responsive.
    using ContextMaker = std::function<bool(std::string& error)>;
    void DeferContext(ContextMaker maker, double budgetMs = 0);
    /// The deferred context could not be made: nothing is drawn.
    bool Failed() const { return failed; }

    void Draw(const DrawList& list) override;
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override;
    bool DrawPicture(const DrawList& list, std::vector<std::uint8_t>& rgba) override;
    void WaitUntilDrawn() override;
    void ObjectDestroyed(const GameObject& object) override;
    DrawStats LastDrawStats() const override { return stats; }
    void SetSceneScale(float scale) override { sceneScale = std::clamp(scale, 0.5f, 1.0f); }
    bool LastDrawSettled() const override { return settled; }
    bool ShowsLastDraw() const override;
    void CountPixels(bool on) override {
        countPixels = on;
        // The next frame is drawn even if it looks the same: counted, or back on the screen.
        drawAgain = true;
    }

    /// A picture uploaded smaller for where it was drawn is uploaded again when drawn this much bigger.
    static constexpr float REUPLOAD_GROWTH = 1.25f;
    /// Frames that draw plain colours with the picture variant rather than wait for their own.
    static constexpr std::uint64_t FRAMES_WITHOUT_FLAT_VARIANT = 1;
    /// Width of the highlight along box edges, in world units.
    static constexpr float EDGE_WIDTH = 2.5f;

    size_t TextureCount() const { return textures.size(); }
    /// Shader variants built so far, and how many of them came from kept binaries.
    int ProgramCount() const { return programs.BuiltCount(); }
    int KeptProgramCount() const { return programs.LoadedCount(); }
    const TextCache& Texts() const { return texts; }

private:
    struct TextureInfo {
        const Picture* picture = nullptr;
        int width = 0; ///< the texture's size
        int height = 0;
        int fullWidth = 0; ///< the whole (reduced) picture's size, before its margins were cut off
        int fullHeight = 0;
        bool mips = false;
        bool reduced = false; ///< smaller than the picture, for the screen size of its upload
        bool cropped = false; ///< only the part inside `crop` (picture fractions, rows top first)
        Vector4 crop{0, 0, 1, 1};
        bool opaque = false; ///< every texel's alpha is 1
    };
    /// What the composed backdrop was made from.
    struct ComposedItem {
        Matrix4 toPixels;
        Rect rect;
        Vector4 uv;
        Color color;
        std::uint64_t picture; ///< its serial, 0 for none
        float cornerRadius;
        bool clipped;
        Rect clip;
    };
    struct BackdropKey {
        int width = 0;
        int height = 0;
        Color clearColor;
        std::vector<ComposedItem> items;
    };
    struct ComposedBackdrop : BackdropKey {
        unsigned texture = 0;
        unsigned framebuffer = 0;
        bool complete = false;
        bool unsupported = false;
    };
    /// Frames a new backdrop holds still before it is first composed.
    static constexpr int STILL_FRAMES_BEFORE_COMPOSING = 3;

    /// The picture's texture, uploaded now if need be; `needWidth` x `needHeight` is the size it
    /// is drawn at (0 for the world, where it is tiled and seen at every size).
    unsigned textureFor(const Picture& picture, bool world, int needWidth = 0, int needHeight = 0);
    void drawUi(const std::vector<DrawList::Ui>& items, const DrawList& list);
    void drawImage(const DrawList::Ui& item, const Matrix4& screen);
    void drawText(const DrawList::Ui& item, const Matrix4& screen, const DrawList& list);
    /// A label's size and its box's, in pixels, as the text cache takes them.
    struct TextSize {
        int pixels, boxWidth, boxHeight;
    };
    static TextSize textSize(const DrawList::Ui& item, float pixelsPerUnit);
    /// What the first frame needs that takes no GL context: pictures decoded, labels rendered
    /// (within the budget, from where the last frame stopped); true once all of it is done.
    bool prepareWithoutContext(const DrawList& list);
    /// `shape`, when given, is the rectangle whose corners are rounded (the quad may be part of it).
    /// `opaqueCopy`: the composed backdrop, drawn without blending.
    void drawQuad(const Matrix4& xform, const Rect& rect, const Vector4& uv, const Color& color, bool textured,
                  float radius, unsigned texture, const Rect* shape = nullptr, bool opaqueCopy = false);
    void setBlending(bool on);
    bool isOpaque(unsigned texture) const;
    /// True when the backdrop is composed and its texture up to date (composed now if need be).
    bool prepareBackdrop(const DrawList& list);
    void drawComposedBackdrop(const DrawList& list, bool behindWorld);
    void drawMeshes(const DrawList& list, size_t begin, size_t end);
    /// Resolves the boxes' textures and uploads their per-instance data, once a frame.
    void prepareInstances(const DrawList& list);
    static bool sameBackdrop(const DrawList& list, const BackdropKey& key);
    static void remember(const DrawList& list, BackdropKey& key);
    /// Draws the backdrop's layers into its texture, made (or remade for a new size) here.
    void composeBackdrop(const DrawList& list);
    void releaseBackdrop();
    /// The framebuffer a scaled scene is drawn into, made (or made again) for `w` x `h`; false
    /// when the driver cannot, and the scene is drawn at full resolution.
    bool prepareScene(int w, int h);
    void releaseScene();
    void releaseComposedLayers(const DrawList& list);
    /// A UI picture's texture for the size it is drawn at; 0 while it is decoding.
    unsigned uiTexture(const DrawList::Ui& item);
    /// Uploads the mip levels below the bound texture's first one, made from `upload`.
    void uploadMipLevels(int w, int h);
    void drawWorld(const DrawList& list, bool backdropBehind);
    /// The shader a box's material asks for, given the texture it has this frame.
    static ShaderVariant meshVariant(const Material& material, unsigned texture);
    /// The context was replaced (GlContext): everything is made again in the new one.
    void rebuildForNewContext();
    // Frees the texture of a picture that goes; expires with the renderer.
    struct TextureRegister final : Picture::TextureOwner {
        explicit TextureRegister(GlRenderer& owner) : renderer(owner) {}
        void ReleaseTexture(unsigned id) override;
        GlRenderer& renderer;
    };
    /// Forgets (the context took them) or frees every texture of a picture.
    void dropPictureTextures(bool deleteThem);
    /// The picture's texture when this renderer uploaded it, else 0.
    unsigned ownTexture(const Picture& picture) const;
    /// A bigger screen than the one reduced pictures were made for: upload them again.
    void dropReducedTextures(int width, int height);

    GlPrograms programs;
    ComposedBackdrop composed;
    /// The scene drawn smaller than the screen, and scaled up to it.
    struct ScaledScene {
        unsigned texture = 0;
        unsigned depth = 0;
        unsigned framebuffer = 0;
        int width = 0;
        int height = 0;
        bool unsupported = false;
    };
    ScaledScene scene;
    float sceneScale = 1;
    int viewWidth = 0; ///< the viewport the scene is drawn in
    int viewHeight = 0;
    BackdropKey lastBackdrop; ///< last frame's, to see it hold still
    int stillFrames = 0;
    bool settled = true; ///< the last Draw showed all it was given
    bool countPixels = false;
    bool counting = false;      ///< this frame's pixels are counted (drawn off the screen)
    bool drawAgain = false;     ///< the screen does not show the last Draw (counted off it), or counting began
    unsigned target = 0;        ///< the framebuffer the frame is drawn into
    unsigned pictureTarget = 0; ///< while DrawPicture draws: its framebuffer, in place of the screen
    unsigned drawTarget = 0;    ///< the one the part now drawn goes to (a scaled scene's, or `target`)
    ShadedPixels shaded;
    PixelPass pass = PixelPass::Hud; ///< what the draws now are for, in the pixel counts
    void countQuad(const Matrix4& xform, const Rect& rect);
    /// The draws from here on are for `next`: what the last pass shaded is taken into its count.
    void setPass(PixelPass next);
    int missingPictures = 0; ///< pictures not drawn for lack of their texture (still decoding)
    bool blending = true;
    /// The frame each shader variant last got the light (meshes' variants only).
    std::uint64_t lightSetFor[static_cast<size_t>(ShaderVariant::Count)] = {};
    unsigned cubeVao = 0, cubeVbo = 0, cubeIbo = 0, instanceVbo = 0;
    /// Per box drawn: model matrix (16), colour (4), size and emission (4), tiling (4).
    static constexpr size_t INSTANCE_FLOATS = 28;
    static constexpr unsigned FIRST_INSTANCE_ATTRIBUTE = 3;
    static constexpr unsigned INSTANCE_ATTRIBUTES = 7;
    static constexpr unsigned SKIPPED_MESH = ~0u; ///< in meshTextures: a box whose picture is broken
    std::vector<float> instances;
    std::vector<unsigned> meshTextures;      ///< each mesh's texture this frame (0: none)
    std::vector<ShaderVariant> meshVariants; ///< each mesh's shader this frame
    unsigned quadVao = 0, quadVbo = 0;
    unsigned whiteTexture = 0;
    unsigned uiSampler = 0, worldSampler = 0, exactSampler = 0;
    std::unordered_map<unsigned, TextureInfo> textures;
    std::shared_ptr<TextureRegister> textureRegister = std::make_shared<TextureRegister>(*this);
    TextCache texts;
    std::uint64_t frame = 0;
    int lastWidth = 0, lastHeight = 0;
    int reducedForWidth = 0, reducedForHeight = 0;
    Picture::Upload upload;
    DrawStats stats;
    bool ready = false;
    bool failed = false;
    ContextMaker contextMaker;
    double prepareBudgetMs = 0;
    std::size_t preparedItems = 0; ///< of the first frame's list, by earlier frames
    bool prepareBegun = false;
    std::uint64_t madeIn = 0; ///< the GlContext generation the objects above belong to
};

} // namespace vorlix
