/*
 * Flattens a DrawList into plain records that can be searched once the frame is over. Draw rewinds
 * the count and overwrites the kept items in drawing order: backdrop, meshes, sprites, then UI.
 * Names, texts and picture paths are copied, so the records do not depend on the scene objects the
 * list points to. The searches go through Items(), which hides leftover slots beyond the count,
 * and what they return describes the frame only until the next Draw.
 */
#include "engine/render/FrameRecorder.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace vorlix {

namespace {
// Assigning into kept strings reuses their storage: a steady frame allocates nothing.
void assign(std::string& to, const std::string* from) {
    if (from) {
        to.assign(*from);
    } else {
        to.clear();
    }
}
} // namespace

// Storage grows only when every kept slot is taken. A reused slot still holds an earlier frame's
// values until the caller overwrites them, which is why meshes and sprites clear their text.
DrawnItem& FrameRecorder::next() {
    if (count == items.size()) items.emplace_back();
    return items[count++];
}

void FrameRecorder::Draw(const DrawList& list) {
    count = 0;
    ++frames;
    worldDrawn = list.camera.active;
    culled = list.meshesCulled;
    // A zero or negative scale becomes 1 so that the divisions below stay finite. At 2 pixels per
    // unit, a label 200 pixels wide is recorded as 100 units.
    const float ppu = list.pixelsPerUnit > 0 ? list.pixelsPerUnit : 1;
    auto addUi = [&](const DrawList::Ui& u) {
        DrawnItem& d = next();
        d.kind = u.kind == DrawList::Ui::Kind::Text ? DrawnItem::Kind::Label : DrawnItem::Kind::Image;
        d.layer = u.layer;
        assign(d.object, u.object ? &u.object->Name() : nullptr);
        assign(d.text, u.text ? &u.text->GetText() : nullptr);
        assign(d.picture, u.picture ? &u.picture->Path() : nullptr);
        // The bounds are taken after the transform, so a rotated graphic is recorded by the
        // upright box around it.
        const Rect px = TransformedBounds(u.toPixels, u.rect);
        d.rect = {px.x / ppu, px.y / ppu, px.width / ppu, px.height / ppu};
        d.bounds = {};
        d.color = u.color;
        d.clipped = u.clipped;
        d.clip = u.clipped ? Rect{u.clip.x / ppu, u.clip.y / ppu, u.clip.width / ppu, u.clip.height / ppu} : Rect{};
    };
    for (const auto& u : list.backdrop) addUi(u);
    for (const auto& m : list.meshes) {
        DrawnItem& d = next();
        d.kind = DrawnItem::Kind::Mesh;
        d.layer = CanvasLayer::Ui;
        assign(d.object, m.object ? &m.object->Name() : nullptr);
        d.text.clear();
        assign(d.picture, m.material && m.material->texture ? &m.material->texture->Path() : nullptr);
        d.rect = {};
        d.bounds = MeshRenderer::WorldBounds(m.model, {0, 0, 0}, {1, 1, 1});
        d.color = m.material ? m.material->color : Color::White();
        d.clipped = false;
    }
    for (const auto& s : list.sprites) {
        DrawnItem& d = next();
        d.kind = DrawnItem::Kind::Sprite;
        d.layer = CanvasLayer::Ui;
        assign(d.object, s.object ? &s.object->Name() : nullptr);
        d.text.clear();
        assign(d.picture, s.picture ? &s.picture->Path() : nullptr);
        d.rect = {};
        // The quad is flat, so its local box has no thickness along z, unlike the unit cube of a
        // mesh.
        d.bounds = MeshRenderer::WorldBounds(s.model, {0, 0, 0}, {1, 1, 0});
        d.color = s.color;
        d.clipped = false;
    }
    for (const auto& u : list.ui) addUi(u);
}

size_t FrameRecorder::Count(DrawnItem::Kind kind) const {
    const auto all = Items();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const DrawnItem& d) { return d.kind == kind; }));
}

// Several objects may share a name; the earliest drawn wins. The pointer leads into the reused
// items, so it must not be kept across a Draw.
const DrawnItem* FrameRecorder::Find(std::string_view objectName, DrawnItem::Kind kind) const {
    for (const DrawnItem& d : Items()) {
        if (d.kind == kind && d.object == objectName) return &d;
    }
    return nullptr;
}

// Looks at items of every kind. Comparing two results tells which object was drawn first, but -1
// for an absent one sorts before every real index, so test for it.
int FrameRecorder::IndexOf(std::string_view objectName) const {
    const auto all = Items();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].object == objectName) return static_cast<int>(i);
    }
    return -1;
}

} // namespace vorlix
