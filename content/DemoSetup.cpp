/*
 * Builds the "demo" scene from a backdrop, a 3D tower and a user interface that share one
 * `DemoState`. A tap turns the sliding block into the top block of the tower and spawns the next
 * slider, whose height, colour and direction all follow from the number of blocks placed. The
 * camera's follow clip keeps the state alive, while the input callbacks hold it weakly and do
 * nothing once it has gone. The world is built before the interface, which reads the block count,
 * and colours are applied last, when every coloured part exists.
 */
#include "content/Setups.hpp"

#include "engine/animation/AnimationClips.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// The toolkit's showcase, "--scene demo": a backdrop, a lit tower of boxes under an
// orthographic camera, labels, tinted images, buttons, a scrolling strip of location cards
// and a full-screen flash overlay. A tap (or Space) drops the sliding block on the tower,
// the close button (or Escape) clears it, the cards and the colour button change its colours.
namespace vorlix::content {

namespace {

constexpr float BLOCK_SIZE = 200;
constexpr float BLOCK_HEIGHT = 40;
// Less than `BLOCK_SIZE`: at the end of its slide a block still covers 50 units of the tower's
// centred column.
constexpr float SLIDE_RANGE = 150;
constexpr float SLIDE_PERIOD = 2.4f;
// The drop that reaches this number empties the tower. The five starting blocks count, so the
// first round lasts 25 drops and later ones 30.
constexpr int MAX_BLOCKS = 30;
// The camera is orthographic, so this does not change how large things look; it only has to keep
// the tower between the clip planes set in `buildWorld`.
constexpr float CAMERA_DISTANCE = 2000;
// How far below the top of the tower the camera aims: the top sits a little above the middle.
constexpr float CAMERA_LIFT = 120;
constexpr float CAMERA_HALF_HEIGHT = 900;

// Reads 0xRRGGBB and ignores higher bits; alpha comes separately. For example 0xFF8000 gives about
// (1, 0.5, 0).
Color hex(unsigned rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// `name` is shown to the player, while `folder` is the part of the picture path under
// "locations/", so the two can change independently.
struct Palette {
    const char* name;
    const char* folder;
    Color low, high; // block colours at the bottom and the top of the tower
    Color control;   // button faces
};

// The order here is both the order of the cards and the order the colour button steps through.
// Entry 0 is the starting palette, matching the default of `DemoState::palette`.
const std::array<Palette, 7> PALETTES = {{
    {"Meadow", "meadow", hex(0xC9A27A), hex(0xF2D6B3), hex(0x3E7D4F)},
    {"Desert", "desert", hex(0xC7773F), hex(0xF0C27A), hex(0xA34A24)},
    {"Harbour", "harbour", hex(0x8F4E6E), hex(0xE79A8C), hex(0x3D2F63)},
    {"Forest", "forest", hex(0x4F7A55), hex(0x9CC08A), hex(0x2E5C4F)},
    {"Peaks", "peaks", hex(0x7FB2D9), hex(0xDDF1FF), hex(0x2C5A8C)},
    {"Reef", "reef", hex(0xE0645A), hex(0xFFB39A), hex(0x0B4F5C)},
    {"Night", "night", hex(0x5B63C9), hex(0xA9B3FF), hex(0x2D2F7A)},
}};

// Does not clamp `t`; callers keep it within 0 to 1, otherwise channels could leave their range.
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// One pixel wide, as the colour only changes from row to row; the image that shows it is stretched
// over the screen. Dividing by H - 1 makes the last row exactly the bottom colour.
PicturePtr skyGradient() {
    constexpr int H = 256;
    std::vector<std::uint8_t> px(H * 4);
    const Color top = hex(0x9CC9EE), bottom = hex(0xFFF3E0);
    for (int y = 0; y < H; ++y) {
        const Color c = mix(top, bottom, static_cast<float>(y) / (H - 1));
        px[y * 4 + 0] = static_cast<std::uint8_t>(c.r * 255);
        px[y * 4 + 1] = static_cast<std::uint8_t>(c.g * 255);
        px[y * 4 + 2] = static_cast<std::uint8_t>(c.b * 255);
        px[y * 4 + 3] = 255;
    }
    return Picture::FromPixels("demo/sky", 1, H, std::move(px));
}

// Stone tiles for the plinth: light faces with soft grout, tiled over each face.
PicturePtr stoneTiles() {
    constexpr int N = 64;
    std::vector<std::uint8_t> px(N * N * 4);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Distance in pixels to the nearest border of the tile, 0 on the border itself.
            const int edge = std::min(std::min(x, N - 1 - x), std::min(y, N - 1 - y));
            // The outermost pixel is darkest and the next two are half-shaded, so where two
            // repeats meet the joint is six pixels wide with a two-pixel dark core.
            const float grout = edge < 1 ? 0.86f : edge < 3 ? 0.94f : 1.0f;
            // Varies between 0.94 and 1.0, so the product below stays within a byte: from about
            // 206 on the border to 255 on a face.
            const float grain = 0.97f + 0.03f * std::sin(static_cast<float>(x) * 0.7f + static_cast<float>(y) * 1.3f);
            const auto v = static_cast<std::uint8_t>(255 * grout * grain);
            px[(y * N + x) * 4 + 0] = v;
            px[(y * N + x) * 4 + 1] = v;
            px[(y * N + x) * 4 + 2] = v;
            px[(y * N + x) * 4 + 3] = 255;
        }
    }
    return Picture::FromPixels("demo/stone", N, N, std::move(px));
}

// Shared by the builders and callbacks. The pointers do not own their objects; the scene does.
// `blocks` runs from bottom to top and leaves out the slider, so its size is also the slider's
// index. Anything that destroys an object must drop its pointer here too, or `recolour` would
// follow a dead one.
struct DemoState {
    GameObject* tower = nullptr;
    MeshRenderer* plinth = nullptr;
    GameObject* slider = nullptr;
    Text* count = nullptr;
    Text* caption = nullptr;
    Animator* flash = nullptr;
    Button* colorButton = nullptr;
    std::vector<GameObject*> blocks;
    size_t palette = 0;
    float cameraY = 0;
};

// Reuses a `RectTransform` the object already has, so it can be called repeatedly on the same
// object.
RectTransform& rectOf(GameObject& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return *rt;
    return o.AddComponent<RectTransform>();
}

// Text ignores taps, so a label on a button leaves the press to the button. The caller still has
// to place it through `rectOf`.
Text& label(GameObject& parent, const std::string& name, const std::string& text, float size, bool bold, Color color) {
    GameObject& o = parent.CreateChild(name);
    Text& t = o.AddComponent<Text>();
    t.SetText(text);
    t.FontSize = size;
    t.Bold = bold;
    t.SetColor(color);
    t.RaycastTarget = false;
    return t;
}

// Leaves `RaycastTarget` as it is, so callers switch it off for pictures that lie over something
// tappable. A null picture leaves a plain coloured face.
Image& image(GameObject& parent, const std::string& name, Color color, float radius = 0, PicturePtr picture = nullptr) {
    GameObject& o = parent.CreateChild(name);
    Image& i = o.AddComponent<Image>();
    i.SetColor(color);
    i.CornerRadius = radius;
    i.SetSprite(std::move(picture));
    return i;
}

// Blends from low to high over the first twelve steps: index 0 is `low`, index 6 is halfway, and
// from index 12 on every block is `high`.
Color blockColor(const DemoState& s, size_t index) {
    const Palette& p = PALETTES[s.palette];
    return mix(p.low, p.high, std::min(1.0f, static_cast<float>(index) / 12.0f));
}

// Gives each block the colour `makeBlock` would give it at the same index, so old and new blocks
// match after a palette change. The null checks let it run while parts of the scene are absent.
void recolour(DemoState& s) {
    for (size_t i = 0; i < s.blocks.size(); ++i)
        s.blocks[i]->GetComponent<MeshRenderer>()->material.color = blockColor(s, i);
    // The slider is coloured as the block it will become, so its colour does not jump when it
    // lands.
    if (s.slider) s.slider->GetComponent<MeshRenderer>()->material.color = blockColor(s, s.blocks.size());
    // The plinth is the blocks' material, a shade darker.
    const Color low = PALETTES[s.palette].low;
    if (s.plinth) s.plinth->material.color = {low.r * 0.82f, low.g * 0.82f, low.b * 0.82f, 1};
    if (s.colorButton) s.colorButton->GetComponent<Image>()->SetColor(PALETTES[s.palette].control);
    if (s.caption) s.caption->SetText(PALETTES[s.palette].name);
}

// Needs `tower` to be set, and does not add the block to `blocks`; the caller decides whether it
// is placed or sliding. Boxes are centred on their position, hence the half step: index 0 sits at
// y = 20 and spans 0 to 40.
GameObject& makeBlock(DemoState& s, size_t index, const std::string& name) {
    GameObject& block = s.tower->CreateChild(name);
    block.transform().SetLocalPosition({0, BLOCK_HEIGHT * (static_cast<float>(index) + 0.5f), 0});
    MeshRenderer& mesh = block.AddComponent<MeshRenderer>();
    mesh.Size = {BLOCK_SIZE, BLOCK_HEIGHT, BLOCK_SIZE};
    mesh.material.color = blockColor(s, index);
    return block;
}

// The next block slides above the tower, along x and z by turns.
void spawnSlider(const std::shared_ptr<DemoState>& state) {
    // Overwrites `slider` without destroying the old one, so callers must have placed or destroyed
    // it first.
    DemoState& s = *state;
    const size_t index = s.blocks.size();
    GameObject& block = makeBlock(s, index, "Slider");
    const bool alongX = index % 2 == 0;
    Animator& animator = block.AddComponent<Animator>();
    // The clip writes the whole position each time, so it works out the height again from the
    // captured index. The index is captured by value because `blocks` grows later.
    animator.AddState("Slide", [alongX, index](Animator& a, float t) {
        // Starts over the centre, reaches +150 after 0.6 s and -150 after 1.8 s, and is back at
        // the centre after 2.4 s.
        const float offset = SLIDE_RANGE * std::sin(t * 2 * std::numbers::pi_v<float> / SLIDE_PERIOD);
        const float y = BLOCK_HEIGHT * (static_cast<float>(index) + 0.5f);
        a.transform().SetLocalPosition(alongX ? Vector3(offset, y, 0) : Vector3(0, y, offset));
    });
    animator.Play("Slide");
    s.slider = &block;
}

void dropBlock(const std::shared_ptr<DemoState>& state) {
    DemoState& s = *state;
    // Guards against a drop while nothing is sliding.
    if (!s.slider) return;
    GameObject& placed = *s.slider;
    // Named before it joins the list, so the size is still its own index: the first drop on the
    // five starting blocks becomes "Block5".
    placed.SetName("Block" + std::to_string(s.blocks.size()));
    // Stops the slide clip, which would otherwise keep moving the block after it has been placed.
    // The block rests wherever the tap caught it; nothing is trimmed.
    if (auto* animator = placed.GetComponent<Animator>()) animator->SetEnabled(false);
    s.blocks.push_back(&placed);
    s.slider = nullptr;
    s.count->SetText(std::to_string(s.blocks.size()));
    if (s.flash) s.flash->Play("Flash");
    // The check comes after the push, so the block just dropped is destroyed with the rest.
    if (s.blocks.size() >= MAX_BLOCKS) {
        for (GameObject* b : s.blocks) s.tower->GetEngine().Destroy(b);
        s.blocks.clear();
        s.count->SetText("0");
    }
    // Comes after any clearing, since the new slider takes its height and direction from the size
    // of `blocks`.
    spawnSlider(state);
}

void clearTower(const std::shared_ptr<DemoState>& state) {
    DemoState& s = *state;
    for (GameObject* b : s.blocks) s.tower->GetEngine().Destroy(b);
    s.blocks.clear();
    // The slider goes too: it hovers at the height of the old top, and its replacement must start
    // at index 0.
    if (s.slider) s.tower->GetEngine().Destroy(s.slider);
    s.slider = nullptr;
    s.count->SetText("0");
    spawnSlider(state);
}

void buildWorld(Scene& scene, const std::shared_ptr<DemoState>& state) {
    GameObject& light = scene.CreateObject("Light");
    DirectionalLight& sun = light.AddComponent<DirectionalLight>();
    sun.Direction = {-0.45f, -1.0f, 0.6f};
    sun.Intensity = 0.55f;
    sun.Ambient = {0.5f, 0.5f, 0.54f, 1};

    GameObject& tower = scene.CreateObject("Tower");
    // Set before any block is made, as `makeBlock` creates its blocks as children of the tower.
    state->tower = &tower;
    GameObject& plinth = tower.CreateChild("Foundation");
    // The plinth is 300 high and centred at -150, so its top face lies at y = 0, where block 0
    // begins.
    plinth.transform().SetLocalPosition({0, -150, 0});
    MeshRenderer& stone = plinth.AddComponent<MeshRenderer>();
    stone.Size = {BLOCK_SIZE, 300, BLOCK_SIZE};
    stone.material.texture = stoneTiles();
    state->plinth = &stone;
    stone.material.textureScale = {2, 3};
    for (size_t i = 0; i < 5; ++i) state->blocks.push_back(&makeBlock(*state, i, "Block" + std::to_string(i)));
    spawnSlider(state);

    // Seen from a corner, looking down: the top and two sides show, each in its own shade.
    GameObject& cameraObject = scene.CreateObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = CAMERA_HALF_HEIGHT;
    camera.NearClip = 10;
    camera.FarClip = 6000;
    // Must come before the first `SetPosition` below, which reads `Forward()` from this rotation.
    cameraObject.transform().SetLocalEulerAngles({30, 45, 0});
    // The camera follows the top of the tower. Its clip holds the demo's state, which
    // therefore lives exactly as long as the scene.
    Animator& follow = cameraObject.AddComponent<Animator>();
    follow.AddState("Follow", [s = state](Animator& a, float) {
        const float top = BLOCK_HEIGHT * static_cast<float>(s->blocks.size());
        const float wanted = top - CAMERA_LIFT;
        // Closes a share of the remaining gap each frame, about 1/15 at 60 frames a second. The
        // cap at 1 makes a frame longer than 0.25 s land on the target instead of overshooting it.
        s->cameraY += (wanted - s->cameraY) * std::min(1.0f, a.GetEngine().DeltaTime() * 4);
        const Vector3 target(0, s->cameraY, 0);
        // Backing away from the target along the view direction keeps the target in the middle of
        // the view.
        a.transform().SetPosition(target - a.transform().Forward() * CAMERA_DISTANCE);
    });
    // Five blocks give 200 - 120 = 80, the same height the follow clip aims for, so the camera
    // does not drift when the scene opens.
    state->cameraY = BLOCK_HEIGHT * 5 - CAMERA_LIFT;
    cameraObject.transform().SetPosition(Vector3(0, state->cameraY, 0) -
                                         cameraObject.transform().Forward() * CAMERA_DISTANCE);
    follow.Play("Follow");
}

void buildBackdrop(Scene& scene) {
    GameObject& canvasObject = scene.CreateObject("Backdrop");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.Background = true;
    rectOf(canvasObject);
    const std::array<const char*, 3> layers = {"background", "sun", "foreground"};
    // Listed from back to front. Only the background has a substitute, the generated gradient; the
    // other layers are left out when their picture does not load.
    for (const char* layer : layers) {
        PicturePtr picture = Picture::Load(scene.GetEngine(), std::string("locations/meadow/") + layer);
        if (!picture && std::string(layer) != "background") continue;
        Image& img = image(canvasObject, layer, Color::White(), 0, picture ? picture : skyGradient());
        img.CoverRect = true;
        img.RaycastTarget = false;
        rectOf(img.gameObject()).Stretch();
    }
}

void buildUi(Scene& scene, const std::shared_ptr<DemoState>& state) {
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    rectOf(canvasObject);

    // Behind everything else: taps that reach no button drop the block.
    GameObject& tapArea = canvasObject.CreateChild("TapArea");
    rectOf(tapArea).Stretch();
    // A weak reference leaves the camera's clip as the lasting owner of the state; each callback
    // locks it and does nothing if it has expired.
    std::weak_ptr<DemoState> weak = state;
    tapArea.AddComponent<TapArea>().OnTap = [weak] {
        if (auto s = weak.lock()) dropBlock(s);
    };

    const Color ink = hex(0x1F3557);
    Text& title = label(canvasObject, "Title", "Vorlix", 84, true, ink);
    // Anchored to the top edge, with negative y going down. Each text starts below the last: the
    // title covers 150 to 260, the subtitle 262 to 322, and the count begins at 330.
    rectOf(title.gameObject()).Place({0.5f, 1}, {0, -150}, {900, 110});
    Text& subtitle = label(canvasObject, "Subtitle", "tap to stack \xE2\x80\xA2 drag the strip", 36, false,
                           hex(0x1F3557, 0.75f));
    rectOf(subtitle.gameObject()).Place({0.5f, 1}, {0, -262}, {900, 60});
    Text& count = label(canvasObject, "BlockCount", std::to_string(state->blocks.size()), 180, true, Color::White());
    rectOf(count.gameObject()).Place({0.5f, 1}, {0, -330}, {600, 210});
    // `dropBlock` and `clearTower` use this pointer unchecked, so it has to be set before any
    // input arrives.
    state->count = &count;

    // Close: top left, a round control with the cross icon; Escape presses it too.
    GameObject& close = canvasObject.CreateChild("CloseButton");
    rectOf(close).Place({0, 1}, {Canvas::SAFE_MARGIN, -Canvas::SAFE_MARGIN}, {128, 128});
    Image& closeFace = close.AddComponent<Image>();
    closeFace.SetColor(hex(0x1F3557, 0.85f));
    // Half of the 128 side, which makes the square a circle.
    closeFace.CornerRadius = 64;
    close.AddComponent<Button>().AddOnClick([weak] {
        if (auto s = weak.lock()) clearTower(s);
    });
    Image& cross = image(close, "Icon", Color::White(), 0, Picture::Load(close.GetEngine(), "ui/icons/close"));
    cross.RaycastTarget = false;
    cross.PreserveAspect = true;
    rectOf(cross.gameObject()).Stretch(28, 28, 28, 28);

    // Tinted pictures: one icon in four tints, each a little more see-through.
    const std::array<const char*, 4> icons = {"ui/icons/star", "ui/icons/gem", "ui/icons/map", "ui/icons/settings"};
    const std::array<unsigned, 4> tints = {0xFFC83D, 0x4FC3F7, 0x81C784, 0xF48FB1};
    for (size_t i = 0; i < icons.size(); ++i) {
        // Gives icon alphas of 1, 0.8, 0.6 and 0.4; the disc behind fades far less, from 0.5 to
        // 0.41.
        const float alpha = 1.0f - 0.2f * static_cast<float>(i);
        Image& badge = image(canvasObject, "Badge" + std::to_string(i), hex(0xFFFFFF, 0.35f + 0.15f * alpha), 56);
        badge.RaycastTarget = false;
        // Subtracting 1.5 centres the four badges: x is -225, -75, 75 and 225.
        rectOf(badge.gameObject()).Place({0.5f, 0}, {(static_cast<float>(i) - 1.5f) * 150, 590}, {112, 112});
        Image& icon = image(badge.gameObject(), "Icon", hex(tints[i], alpha), 0,
                            Picture::Load(badge.gameObject().GetEngine(), icons[i]));
        icon.RaycastTarget = false;
        icon.PreserveAspect = true;
        rectOf(icon.gameObject()).Stretch(18, 18, 18, 18);
    }

    // The colour button pulses until it is first pressed.
    GameObject& colorButton = canvasObject.CreateChild("ColorButton");
    rectOf(colorButton).Place({0.5f, 0}, {0, 400}, {560, 150});
    // Gets no colour here; `recolour` tints it at the end of the scene's setup and on each palette
    // change.
    Image& face = colorButton.AddComponent<Image>();
    face.CornerRadius = 38;
    Button& colorPress = colorButton.AddComponent<Button>();
    state->colorButton = &colorPress;
    Animator& pulse = colorButton.AddComponent<Animator>();
    pulse.AddBoolState("IsPulsing", AnimationClips::Pulse(0.06f, 1.0f));
    pulse.SetBool("IsPulsing", true);
    // Capturing `pulse` by reference works because the animator sits on the same object as the
    // button that holds this callback.
    colorPress.AddOnClick([weak, &pulse] {
        auto s = weak.lock();
        if (!s) return;
        pulse.SetBool("IsPulsing", false);
        // Wraps from the last palette back to the first.
        s->palette = (s->palette + 1) % PALETTES.size();
        recolour(*s);
    });
    Text& caption = label(colorButton, "Label", PALETTES[0].name, 48, true, Color::White());
    rectOf(caption.gameObject()).Stretch(24, 0, 24, 0);
    state->caption = &caption;

    // A strip of location cards that scrolls sideways, clipped to its viewport.
    GameObject& strip = canvasObject.CreateChild("Strip");
    rectOf(strip).Place({0.5f, 0}, {0, Canvas::SAFE_MARGIN}, {1080 - 2 * Canvas::SAFE_MARGIN, 310});
    Image& stripFace = strip.AddComponent<Image>();
    stripFace.SetColor(hex(0xFFFFFF, 0.55f));
    stripFace.CornerRadius = 36;
    ScrollRect& scroll = strip.AddComponent<ScrollRect>();
    GameObject& viewport = strip.CreateChild("Viewport");
    RectTransform& viewportRect = rectOf(viewport);
    viewportRect.Stretch(16, 16, 16, 16);
    GameObject& content = viewport.CreateChild("Content");
    RectTransform& contentRect = rectOf(content);
    // The card height is the strip's 310 less the viewport's inset of 16 on both sides.
    constexpr float CARD_W = 220, CARD_H = 278, GAP = 20;
    // One gap before each card and one after the last: 7 * 240 + 20 = 1700.
    const float contentWidth = PALETTES.size() * (CARD_W + GAP) + GAP;
    // Pinned to the viewport's left edge and stretched to its height, so `SizeDelta` holds the
    // full width but no extra height, and the content extends to the right.
    contentRect.AnchorMin = {0, 0};
    contentRect.AnchorMax = {0, 1};
    contentRect.Pivot = {0, 0.5f};
    contentRect.SizeDelta = {contentWidth, 0};
    scroll.Content = &contentRect;
    scroll.Viewport = &viewportRect;
    scroll.Horizontal = true;
    scroll.Vertical = false;
    for (size_t i = 0; i < PALETTES.size(); ++i) {
        const Palette& p = PALETTES[i];
        GameObject& card = content.CreateChild("Card" + std::to_string(i));
        rectOf(card).Place({0, 0.5f}, {GAP + static_cast<float>(i) * (CARD_W + GAP), 0}, {CARD_W, CARD_H});
        Image& back = card.AddComponent<Image>();
        back.SetColor(p.control);
        back.CornerRadius = 28;
        // Jumps straight to this card's palette; the colour button then steps on from here.
        card.AddComponent<Button>().AddOnClick([weak, i] {
            auto s = weak.lock();
            if (!s) return;
            s->palette = i;
            recolour(*s);
        });
        Image& thumb = image(card, "thumbnail", Color::White(), 0,
                             Picture::Load(card.GetEngine(),
                                           std::string("locations/") + p.folder + "/foreground-thumbnail"));
        thumb.RaycastTarget = false;
        thumb.CoverRect = true;
        // Without a picture the thumbnail becomes a plain swatch of the palette's high colour
        // instead of a white box.
        if (!thumb.GetSprite()) thumb.SetColor(p.high);
        rectOf(thumb.gameObject()).Stretch(14, 66, 14, 14);
        Text& name = label(card, "name", p.name, 36, true, Color::White());
        // Leaves a band 278 - 8 - 216 = 54 high for the name; the thumbnail's inset of 66 clears
        // it by 4.
        rectOf(name.gameObject()).Stretch(8, 8, 8, CARD_H - 62);
    }

    // A white flash over everything, faded out after each drop.
    GameObject& overlayObject = scene.CreateObject("Flash");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    overlay.Overlay = true;
    rectOf(overlayObject);
    CanvasGroup& group = overlayObject.AddComponent<CanvasGroup>();
    group.Alpha = 0;
    // The overlay covers the whole screen even while invisible, so it must let taps through to the
    // canvas below.
    group.BlocksRaycasts = false;
    Image& white = image(overlayObject, "White", hex(0xFFFFFF));
    white.RaycastTarget = false;
    rectOf(white.gameObject()).Stretch();
    Animator& flash = overlayObject.AddComponent<Animator>();
    flash.AddState("Flash", AnimationClips::Fade(0.3f, 0, 0.25f));
    state->flash = &flash;
}

} // namespace

void RegisterDemo(Engine& engine) {
    engine.RegisterScene("demo", [](Scene& scene) {
        auto state = std::make_shared<DemoState>();
        buildBackdrop(scene);
        // Before the interface, whose counter starts from the number of blocks placed here.
        buildWorld(scene, state);
        buildUi(scene, state);
        recolour(*state);
    });
}

} // namespace vorlix::content
