/*
 * Projects boxes onto the picture and paints them as shaded parallelograms. Draw orders the boxes
 * from far to near, then for each box turns its six faces, keeps those towards the viewer,
 * projects them and hands Canvas one function that finds the face a pixel lies in. There is no
 * depth buffer: the order alone decides what covers what, and it looks only at box centres.
 */
#include "tools/assetgen/IsoScene.hpp"

#include <algorithm>
#include <array>

namespace vorlix {

namespace {

struct Face {
    Vec2 corner;
    Vec2 edgeU;
    Vec2 edgeV; ///< runs from the face's top edge down (for the side gradient)
    float invDet;
    Colour colour;
    float gradient;
};

} // namespace

// World up is screen up, hence -p.y. At scale 1 the point (10, 0, 0) lands 8.66 right and 5 down,
// (0, 0, 10) 8.66 left and 5 down. (1, 1, 1) projects onto the origin, which makes it the
// direction of view.
Vec2 IsoScene::Project(Vec3 p) const {
    constexpr float COS30 = 0.8660254f;
    return origin + Vec2((p.x - p.z) * COS30, (p.x + p.z) * 0.5f - p.y) * scale;
}

void IsoScene::Draw(Canvas& canvas) const {
    std::vector<const Box*> order;
    for (const Box& b : boxes) order.push_back(&b);
    // Nearer to the viewer means larger x + y + z; paint the far ones first.
    std::stable_sort(order.begin(), order.end(), [](const Box* a, const Box* b) {
        return a->centre.x + a->centre.y + a->centre.z < b->centre.x + b->centre.y + b->centre.z;
    });
    const Vec3 view(1.0f, 1.0f, 1.0f);

    for (const Box* box : order) {
        const Vec3 h = box->size * 0.5f;
        // Each face: outward normal, and two edges from a corner, in box space.
        struct LocalFace {
            Vec3 normal, corner, u, v;
        };
        const std::array<LocalFace, 6> local = {{
            {{0, 1, 0}, {-h.x, h.y, -h.z}, {2 * h.x, 0, 0}, {0, 0, 2 * h.z}},
            {{0, -1, 0}, {-h.x, -h.y, -h.z}, {2 * h.x, 0, 0}, {0, 0, 2 * h.z}},
            {{1, 0, 0}, {h.x, h.y, -h.z}, {0, 0, 2 * h.z}, {0, -2 * h.y, 0}},
            {{-1, 0, 0}, {-h.x, h.y, -h.z}, {0, 0, 2 * h.z}, {0, -2 * h.y, 0}},
            {{0, 0, 1}, {-h.x, h.y, h.z}, {2 * h.x, 0, 0}, {0, -2 * h.y, 0}},
            {{0, 0, -1}, {-h.x, h.y, -h.z}, {2 * h.x, 0, 0}, {0, -2 * h.y, 0}},
        }};
        std::vector<Face> faces;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const LocalFace& f : local) {
            const Vec3 n = f.normal.Rotated(box->rotation);
            // Faces turned away or edge-on are dropped, which leaves at most three of a box. Those
            // meet only at their edges, so a translucent box is not blended with itself.
            if (n.Dot(view) <= 1e-4f) continue;
            const Vec3 c = box->centre + f.corner.Rotated(box->rotation);
            const Vec3 u = f.u.Rotated(box->rotation);
            const Vec3 v = f.v.Rotated(box->rotation);
            Face face;
            face.corner = Project(c);
            face.edgeU = Project(c + u) - face.corner;
            face.edgeV = Project(c + v) - face.corner;
            const float det = face.edgeU.Cross(face.edgeV);
            // Guards the division below: a box without thickness gives edges that span no area.
            if (std::fabs(det) < 1e-3f) continue;
            face.invDet = 1.0f / det;
            // Squared normal components blend the three reference shades smoothly, so a tilted
            // face sits between the shades of the faces it turns from.
            const float shade = n.y * n.y * (n.y > 0 ? 1.0f : RIGHT_SHADE * 0.8f) +
                                n.x * n.x * (n.x > 0 ? RIGHT_SHADE : LEFT_SHADE * 0.8f) +
                                n.z * n.z * (n.z > 0 ? LEFT_SHADE : RIGHT_SHADE * 0.8f);
            // Shadowed faces keep their hue rich instead of going muddy.
            face.colour = box->top.Shaded(shade).Saturated((1.0f - shade) * 1.5f);
            // An upward face has shade 1 and gets no warmth; a right face at 0.63 with warmShadow
            // 0.5 gets 0.185, so red is multiplied by 1.185 and blue by 0.852.
            const float warm = box->warmShadow * (1.0f - shade);
            face.colour.r = std::min(1.0f, face.colour.r * (1.0f + warm));
            face.colour.b *= 1.0f - warm * 0.8f;
            face.colour.a = box->top.a * box->opacity;
            face.gradient = std::fabs(n.y) > 0.9f ? 0.0f : box->sideGradient;
            faces.push_back(face);
            for (Vec2 q : {face.corner, face.corner + face.edgeU, face.corner + face.edgeV,
                           face.corner + face.edgeU + face.edgeV}) {
                minX = std::min(minX, q.x);
                minY = std::min(minY, q.y);
                maxX = std::max(maxX, q.x);
                maxY = std::max(maxY, q.y);
            }
        }
        canvas.Paint(
            [&](Vec2 p) {
                for (const Face& f : faces) {
                    const Vec2 d = p - f.corner;
                    // Solves d = u * edgeU + v * edgeV by Cramer's rule; the pixel is inside when
                    // both lie in 0 to 1, and v then says how far down a side it is.
                    const float u = d.Cross(f.edgeV) * f.invDet;
                    const float v = f.edgeU.Cross(d) * f.invDet;
                    if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) {
                        return f.colour.Shaded(1.0f - f.gradient * v).Premultiplied();
                    }
                }
                return Colour();
            },
            static_cast<int>(minX) - 1, static_cast<int>(minY) - 1, static_cast<int>(maxX) + 2,
            static_cast<int>(maxY) + 2);
    }
}

} // namespace vorlix
