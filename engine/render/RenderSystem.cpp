/*
 * Turns the engine's active cameras, meshes, sprites, lights and canvases into a DrawList and
 * hands it to a RenderDevice. FrameEnd builds the list, settles the scene's scale, and skips the
 * draw when the list's print equals that of the last settled one. Build fills the UI first and
 * then, if there is a main camera, the world, using the screen, pixelsPerUnit and frustum it has
 * just stored in members that the collecting methods read. Screenshots and off-screen pictures go
 * through the same Build with a list of their own, then invalidate the kept print.
 */
#include "engine/render/RenderSystem.hpp"

#include "engine/pictures/Picture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/internal/DrawListPrint.hpp"
#include "engine/render/internal/MeshColumn.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/system/AtomicPng.hpp"
#include "platform/system/Debug.hpp"

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace vorlix {

// The caller keeps ownership, so the device must outlive this system.
RenderSystem::RenderSystem(RenderDevice& borrowed) : device(&borrowed) {}

// Reading owned here needs it to be declared before device, since members are initialised in the
// order of their declaration.
RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> own) : owned(std::move(own)), device(owned.get()) {}

void RenderSystem::FrameEnd(Engine& engine) {
    drewLastFrame = false;
    if (!DrawsEveryFrame) return;
    Build(engine, list);
    const Screen& shown = engine.GetScreen();
    sceneScale.SetScreen(shown.Width(), shown.Height(), shown.PixelRatio());
    // A frame with no camera, such as a menu, says nothing about the cost of the scene and is not
    // timed.
    if (list.camera.active) sceneScale.Frame(engine.Time().unscaledDeltaTime);
    const float scale = sceneScale.Scale();
    if (scale != drawnScale) {
        device->SetSceneScale(scale);
        // Starting at full resolution is not worth a line in the log; a later change or a coarser
        // start is.
        if (drawnScale > 0 || scale < 1) {
            Debug::Log("RenderSystem: the scene is drawn at " + std::to_string(scale) + " of the screen's size");
        }
        drawnScale = scale;
        lastPrint.reset(); // the same scene, drawn more coarsely
    }
    const std::uint64_t print = PrintOf(list);
    if (SkipsUnchangedFrames && lastPrint == print && device->ShowsLastDraw()) return;
    device->Draw(list);
    drewLastFrame = true;
    // Counts the frames drawn, not the frames passed, so while the picture stands still this check
    // is not reached.
    if (++drawnFrames % RELEASE_CHECK_FRAMES == 0)
        PictureCache::Of(engine).ReleaseUntakenDecodes(UNTAKEN_DECODE_SECONDS);
    // A frame with a picture still missing is drawn again until it is whole.
    if (device->LastDrawSettled()) {
        lastPrint = print;
    } else {
        lastPrint.reset();
    }
}

void RenderSystem::addUi(const UiElement& e, CanvasLayer layer, std::vector<DrawList::Ui>& out) const {
    const Graphic* g = e.graphic;
    if (!g || e.color.a <= 0) return;
    DrawList::Ui u;
    u.layer = layer;
    // The element's own transform applies first and the canvas scale second. The clip below is
    // already in canvas units, so it takes the scale alone.
    u.toPixels = glm::scale(Matrix4(1.0f), Vector3(pixelsPerUnit, pixelsPerUnit, 1)) * e.toCanvas;
    u.rect = e.rect;
    u.color = e.color;
    u.object = e.object;
    // What lies wholly outside the screen or its clip costs nothing, not even its upload.
    const Rect box = TransformedBounds(u.toPixels, u.rect);
    if (box.xMax() < 0 || box.yMax() < 0 || box.x > static_cast<float>(screen.Width()) ||
        box.y > static_cast<float>(screen.Height())) {
        return;
    }
    if (e.clipped) {
        u.clipped = true;
        u.clip = {e.clip.x * pixelsPerUnit, e.clip.y * pixelsPerUnit, e.clip.width * pixelsPerUnit,
                  e.clip.height * pixelsPerUnit};
        // An empty clip hides everything. It is tested apart because a box lying across it could
        // still pass the overlap test below.
        if (u.clip.width <= 0 || u.clip.height <= 0) return;
        if (box.xMax() < u.clip.x || box.x > u.clip.xMax() || box.yMax() < u.clip.y || box.y > u.clip.yMax()) return;
    }
    if (g->GetShape() == Graphic::Shape::Image) {
        const auto* image = static_cast<const Image*>(g);
        const Picture* picture = image->GetSprite().get();
        if (picture && picture->IsBroken()) return; // a picture that cannot be decoded shows nothing
        u.kind = DrawList::Ui::Kind::Image;
        u.picture = picture;
        u.cornerRadius = image->CornerRadius;
        // Both aspects divide by a height, so zero sizes must not get in. Such an item is added
        // with its rectangle and uv untouched.
        if (picture && picture->Height() > 0 && u.rect.height > 0 && u.rect.width > 0) {
            const float pictureAspect = static_cast<float>(picture->Width()) / picture->Height();
            const float rectAspect = u.rect.width / u.rect.height;
            // The picture is too narrow to fill the rectangle and must not be cropped, so addWider
            // adds the items itself and the push at the end is skipped.
            if (image->CoverRect && pictureAspect < rectAspect && image->WhenWider != Image::Wider::Crop) {
                addWider(u, *image, pictureAspect, out);
                return;
            }
            if (image->CoverRect) {
                if (pictureAspect > rectAspect) {
                    // The sides are cropped evenly: a 2:1 picture in a square gives f = 0.5 and
                    // shows u from 0.25 to 0.75.
                    const float f = rectAspect / pictureAspect;
                    u.uv = {0.5f - f * 0.5f, 0, 0.5f + f * 0.5f, 1};
                } else {
                    // Top and bottom are cropped evenly: a square picture in a 2:1 rectangle shows
                    // v from 0.25 to 0.75.
                    const float f = pictureAspect / rectAspect;
                    u.uv = {0, 0.5f - f * 0.5f, 1, 0.5f + f * 0.5f};
                }
            } else if (image->PreserveAspect) {
                const Vector2 c = u.rect.center();
                if (pictureAspect > rectAspect) {
                    // The rectangle shrinks about its centre instead of the uv: a 2:1 picture in
                    // 100 x 100 becomes 100 x 50, placed 25 lower in y.
                    const float h = u.rect.width / pictureAspect;
                    u.rect = {u.rect.x, c.y - h * 0.5f, u.rect.width, h};
                } else {
                    const float w = u.rect.height * pictureAspect;
                    u.rect = {c.x - w * 0.5f, u.rect.y, w, u.rect.height};
                }
            }
        }
    } else {
        const auto* text = static_cast<const Text*>(g);
        if (text->GetText().empty()) return;
        u.kind = DrawList::Ui::Kind::Text;
        u.text = text;
    }
    out.push_back(u);
}

void RenderSystem::addWider(const DrawList::Ui& item, const Image& image, float pictureAspect,
                            std::vector<DrawList::Ui>& out) const {
    // The picture at the rectangle's full height, in the middle; mirrored copies beside it
    // meet it edge to edge, so a landscape continues without a seam.
    const Rect& r = item.rect;
    const float width = r.height * pictureAspect;
    const float centre = r.center().x;
    // Copies needed on each side of the middle one. A rectangle 1000 wide with a picture 400 wide
    // gives (2.5 - 1) / 2 = 0.75, rounded up to 1, so three pictures span 1200. Without Mirror
    // only the middle one is drawn.
    const int copies = image.WhenWider == Image::Wider::Mirror
                           ? static_cast<int>(std::ceil((r.width / width - 1) * 0.5f))
                           : 0;
    for (int k = -copies; k <= copies; ++k) {
        DrawList::Ui u = item;
        const float x = centre + static_cast<float>(k) * width;
        u.rect = {x - width * 0.5f, r.y, width, r.height};
        u.uv = {0, 0, 1, 1};
        // Every odd copy is flipped, so neighbours meet at the same edge of the picture. Negative
        // odd k leaves a remainder of -1, which is why the test is against 0 and not 1.
        if (k % 2 != 0) {
            // Flipped about its own middle.
            u.toPixels = item.toPixels * glm::translate(Matrix4(1.0f), Vector3(x, 0, 0)) *
                         glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1)) *
                         glm::translate(Matrix4(1.0f), Vector3(-x, 0, 0));
        }
        const Rect box = TransformedBounds(u.toPixels, u.rect);
        // addUi tested the whole rectangle; a single copy can still lie beside the screen. Only x
        // is tested, as the copies differ in nothing else before the transform.
        if (box.xMax() < 0 || box.x > static_cast<float>(screen.Width())) continue;
        out.push_back(u);
    }
}

void RenderSystem::Build(Engine& engine, DrawList& out) {
    out.Clear();
    out.frame = engine.Time().frameCount;
    screen = engine.GetScreen();
    out.width = screen.Width();
    out.height = screen.Height();
    pixelsPerUnit = Canvas::ScaleFactor(screen);
    out.pixelsPerUnit = pixelsPerUnit;

    if (UiSystem* ui = engine.GetSubsystem<UiSystem>()) {
        const auto& elements = ui->Elements();
        for (const UiCanvas& c : ui->Canvases()) {
            // LeftOut names one canvas by its root, and its elements enter neither list.
            if (LeftOut && c.root == LeftOut) continue;
            auto& target = c.layer == CanvasLayer::Background ? out.backdrop : out.ui;
            // A canvas owns a run of the shared element array, and walking it in order keeps the
            // elements' drawing order.
            for (size_t i = c.first; i < c.first + c.count; ++i) addUi(elements[i], c.layer, target);
        }
    }

    Camera* camera = Camera::Main(engine);
    // The UI is already in the list by now, so a screen without a camera still shows it.
    if (!camera) return;
    out.camera.active = true;
    out.camera.view = camera->ViewMatrix();
    out.camera.projection = camera->ProjectionMatrix();
    out.camera.background = camera->BackgroundColor;
    out.camera.camera = &camera->gameObject();
    // Must come before collectMeshes and collectSprites, which both test against this frustum.
    frustum = Frustum::FromMatrix(out.camera.projection * out.camera.view);
    // The lists of what is active: no walk over the scenes, and a box that stays still costs
    // one comparison before its cull test.
    collectMeshes(engine, out);
    collectSprites(engine, out);
    const auto& lights = engine.Active<DirectionalLight>().Items();
    // The first active light is the one used; further ones have no effect.
    const DirectionalLight* light = lights.empty() ? nullptr : lights.front();
    if (light) {
        const float len = glm::length(light->Direction);
        // The shader side wants the way towards the light, so the direction is turned round: (0,
        // -2, 0) becomes (0, 1, 0). A zero direction cannot be normalised and counts as light from
        // straight above.
        out.light.towardLight = len > 0 ? -light->Direction / len : Vector3(0, 1, 0);
        out.light.color = Vector3(light->LightColor.r, light->LightColor.g, light->LightColor.b) * light->Intensity;
        out.light.ambient = {light->Ambient.r, light->Ambient.g, light->Ambient.b};
    } else {
        const DirectionalLight defaults;
        // A scene without a light is lit with the defaults of the class, its intensity applied
        // equally to red, green and blue.
        out.light.towardLight = -glm::normalize(defaults.Direction);
        out.light.color = Vector3(defaults.Intensity);
        out.light.ambient = {defaults.Ambient.r, defaults.Ambient.g, defaults.Ambient.b};
    }
    // Opaque boxes first, the nearest first, so that what they hide is never shaded; see-through
    // ones after them, the farthest first.
    auto firstTransparent = std::partition(out.meshes.begin(), out.meshes.end(),
                                           [](const DrawList::Mesh& m) { return m.material->color.a >= 1; });
    // Alpha alone decides the side: a Glass surface with alpha 1 sorts among the opaque. The face
    // groups of one box share a depth, and their order among themselves is not fixed.
    std::sort(out.meshes.begin(), firstTransparent,
              [](const DrawList::Mesh& a, const DrawList::Mesh& b) { return a.depth < b.depth; });
    std::sort(firstTransparent, out.meshes.end(),
              [](const DrawList::Mesh& a, const DrawList::Mesh& b) { return a.depth > b.depth; });
    // Also the number of opaque entries: with 5 meshes of which 2 are see-through it is 3.
    out.firstTransparentMesh = static_cast<size_t>(firstTransparent - out.meshes.begin());
    std::sort(out.sprites.begin(), out.sprites.end(), [](const DrawList::Sprite& a, const DrawList::Sprite& b) {
        // SortingOrder wins over depth, so a sprite with a higher order is drawn later even when
        // it is farther away.
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
}

void RenderSystem::collectMeshes(Engine& engine, DrawList& out) {
    MeshColumn* column = engine.FindService<MeshColumn>();
    if (!column) return;
    // Only the meshes at the heights the camera sees are looked at: a tower's far part below
    // costs nothing.
    candidates.clear();
    float low = 0;
    float high = 0;
    // If the view gives no usable range of heights, every mesh in the column becomes a candidate
    // and the frustum test does all the culling.
    if (Frustum::HeightRange(out.camera.projection * out.camera.view, low, high)) {
        column->Find(low, high, candidates);
    } else {
        column->FindAll(candidates);
    }
    // Meshes the column left out count as culled too. With 500 in the column, 40 candidates and 10
    // of those outside the frustum, the total is 460 + 10 = 470.
    out.meshesCulled = static_cast<int>(column->Count() - candidates.size());
    for (const MeshRenderer* mesh : candidates) {
        // Read as it stands, without RefreshDrawCache, so the cache must be current by the time
        // the candidates are returned.
        const MeshRenderer::DrawCache& c = mesh->drawCache;
        if (!frustum.Intersects(c.bounds)) {
            ++out.meshesCulled;
            continue;
        }
        DrawList::Mesh m;
        m.model = c.model;
        m.boxSize = c.boxSize;
        m.depth = (out.camera.view * Vector4(c.bounds.center, 1.0f)).z;
        m.object = &mesh->gameObject();
        // Three entries share one model and differ in material and face group; -1 stands for the
        // whole box. With one or two slots filled, the single material is used. The entries point
        // into the mesh, so the list must not outlive it or a change to Materials.
        if (mesh->Materials.size() >= MeshRenderer::FACE_GROUPS) {
            for (size_t slot = 0; slot < MeshRenderer::FACE_GROUPS; ++slot) {
                m.material = &mesh->Materials[slot];
                m.faceGroup = static_cast<int>(slot);
                out.meshes.push_back(m);
            }
        } else {
            m.material = &mesh->material;
            m.faceGroup = -1;
            out.meshes.push_back(m);
        }
    }
}

void RenderSystem::collectSprites(Engine& engine, DrawList& out) {
    for (const SpriteRenderer* sprite : engine.Active<SpriteRenderer>().Items()) {
        if (!sprite->Sprite || sprite->Sprite->IsBroken()) continue;
        const Matrix4& world = sprite->transform().LocalToWorldMatrix();
        const Vector3 size = sprite->SpriteSize();
        // A sprite is flat, so its box has no thickness in its own z; once rotated, its bounds
        // still gain depth from the other two axes.
        const Bounds bounds = MeshRenderer::WorldBounds(world, {0, 0, 0}, {size.x, size.y, 0});
        if (!frustum.Intersects(bounds)) continue;
        DrawList::Sprite s;
        s.model = glm::scale(world, Vector3(size.x, size.y, 1));
        s.picture = sprite->Sprite.get();
        s.color = sprite->color;
        s.order = sprite->SortingOrder;
        s.depth = (out.camera.view * Vector4(bounds.center, 1.0f)).z;
        s.object = &sprite->gameObject();
        out.sprites.push_back(s);
    }
}

Status RenderSystem::SaveScreenshot(Engine& engine, const std::string& path) {
    // A screenshot records what the scenes show: every picture in it, decoded or not yet. The
    // first draw starts decoding whatever was never drawn before; the second has it all.
    DrawList shot;
    // Waiting at the start of each pass lets the second one find decoded what the first one asked
    // for.
    for (int pass = 0; pass < 2; ++pass) {
        PictureCache::Of(engine).WaitForDecodes();
        Build(engine, shot);
        device->Draw(shot);
    }
    // The shot was drawn where the next frame would be.
    Invalidate();
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
    // The print was dropped above, before this can fail, so the next frame is drawn anew either
    // way.
    if (!device->ReadPixels(w, h, rgba)) return Fail("this run draws no pixels (headless without a picture)");
    return AtomicPng::Write(path, w, h, rgba);
}

} // namespace vorlix

namespace vorlix {

Status RenderSystem::DrawPicture(Engine& engine, std::vector<std::uint8_t>& rgba) {
    // As for a screenshot: the first draw starts decoding what was never drawn, the second has it.
    DrawList shot;
    bool drawn = false;
    for (int pass = 0; pass < 2; ++pass) {
        PictureCache::Of(engine).WaitForDecodes();
        Build(engine, shot);
        drawn = device->DrawPicture(shot, rgba);
        // A device that cannot draw off the screen will not manage it on a second pass.
        if (!drawn) break;
    }
    // Runs after a failure too, since an attempt may have disturbed what the device kept from the
    // last frame.
    Invalidate();
    if (!drawn) return Fail("this run draws no pixels off the screen");
    return {};
}

} // namespace vorlix
