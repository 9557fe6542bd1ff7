/*
 * Folds a draw list into one 64-bit hash by feeding its values one after another into a single
 * running value. PrintOf sets the order: the frame's size and clear colour, the backdrop, the
 * camera with its light, then meshes, sprites and ui, with addUi and addMaterial spelling out the
 * nested items. Order counts, so the same items in another sequence give another print.
 */
#include "engine/render/internal/DrawListPrint.hpp"

#include "engine/ui/Graphic.hpp"

#include <string_view>
#include <type_traits>

namespace vorlix {

namespace {

// FNV-1a over the values' bytes: no padding is ever read, since each value goes in on its own.
class Print {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const Color& c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const Rect& r) {
        add(r.x);
        add(r.y);
        add(r.width);
        add(r.height);
    }
    // The address goes in along with the serial, so another serial at the same address still
    // changes the print; null puts in 0 for its serial.
    void add(const Picture* picture) {
        bytes(&picture, sizeof picture);
        add(picture ? picture->Serial() : std::uint64_t{0});
    }
    // The length goes first, so that "ab" then "c" differs from "a" then "bc".
    void add(std::string_view text) {
        add(text.size());
        bytes(text.data(), text.size());
    }
    std::uint64_t value = 14695981039346656037ull;
};

void addUi(Print& p, const DrawList::Ui& u) {
    p.add(u.kind);
    p.add(u.layer);
    p.add(u.toPixels);
    p.add(u.rect);
    p.add(u.uv);
    p.add(u.color);
    p.add(u.picture);
    p.add(u.cornerRadius);
    p.add(u.clipped);
    // An unused clip rect stays out, so a change to it alone does not force a redraw.
    if (u.clipped) p.add(u.clip);
    p.add(u.text != nullptr);
    if (u.text) {
        // A label's texture is made from these, under the same pointer from frame to frame.
        p.add(std::string_view(u.text->GetText()));
        p.add(u.text->FontSize);
        p.add(u.text->Bold);
        p.add(u.text->Alignment);
        p.add(u.text->Wrap);
    }
}

// Hashes the material's values, not its address, so an edit in place shows in the print.
void addMaterial(Print& p, const Material& m) {
    p.add(m.color);
    p.add(m.texture.get());
    p.add(m.textureScale);
    p.add(m.textureOffset);
    p.add(m.emission);
    p.add(m.surface);
    p.add(m.worldMapped);
}

} // namespace

std::uint64_t PrintOf(const DrawList& list) {
    Print p;
    p.add(list.width);
    p.add(list.height);
    p.add(list.pixelsPerUnit);
    p.add(list.clearColor);
    // Each list's size goes in before its items, which keeps the last item of one list from
    // passing for the first of the next.
    p.add(list.backdrop.size());
    for (const DrawList::Ui& u : list.backdrop) addUi(p, u);
    p.add(list.camera.active);
    // With the camera off, leftover matrices and light values must not change the print.
    if (list.camera.active) {
        p.add(list.camera.view);
        p.add(list.camera.projection);
        p.add(list.camera.background);
        p.add(list.light.towardLight);
        p.add(list.light.color);
        p.add(list.light.ambient);
    }
    p.add(list.meshes.size());
    p.add(list.firstTransparentMesh);
    for (const DrawList::Mesh& m : list.meshes) {
        p.add(m.model);
        p.add(m.boxSize);
        p.add(m.faceGroup);
        addMaterial(p, *m.material);
    }
    p.add(list.sprites.size());
    for (const DrawList::Sprite& s : list.sprites) {
        p.add(s.model);
        p.add(s.picture);
        p.add(s.color);
        p.add(s.order);
    }
    p.add(list.ui.size());
    for (const DrawList::Ui& u : list.ui) addUi(p, u);
    return p.value;
}

} // namespace vorlix
