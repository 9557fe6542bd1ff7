#include "engine/render/Coverage.hpp"

#include "engine/ui/RectTransform.hpp"

#include <cmath>
#include <utility>

namespace vorlix::coverage {

namespace {

// A quad clipped by five planes gains at most one corner at each.
constexpr int MAX_CORNERS = 4 + 5;
// Points this close to the eye's plane are dropped before the divide.
constexpr float NEAREST_W = 1e-5f;

struct Polygon {
    Vector4 p[MAX_CORNERS];
    int n = 0;
};

// Keeps the part where dot(plane, p) >= floor (Sutherland-Hodgman in clip space, so points
// behind the eye never reach the divide).
Polygon clipBy(const Polygon& in, const Vector4& plane, float floor) {
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        const Vector4& a = in.p[i];
        const Vector4& b = in.p[(i + 1) % in.n];
        const float da = glm::dot(plane, a) - floor;
        const float db = glm::dot(plane, b) - floor;
        if (da >= 0 && out.n < MAX_CORNERS) out.p[out.n++] = a;
        if ((da >= 0) != (db >= 0) && out.n < MAX_CORNERS) out.p[out.n++] = a + (b - a) * (da / (da - db));
    }
    return out;
}

// Signed pixel area of a clip-space polygon inside the viewport (counter-clockwise on screen:
// positive).
double signedArea(Polygon poly, int width, int height) {
    const Vector4 planes[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}};
    for (const Vector4& plane : planes) {
        poly = clipBy(poly, plane, plane.x == 0 && plane.y == 0 ? NEAREST_W : 0.0f);
        if (poly.n < 3) return 0;
    }
    double px[MAX_CORNERS];
    double py[MAX_CORNERS];
    for (int i = 0; i < poly.n; ++i) {
        const double w = poly.p[i].w;
        px[i] = (poly.p[i].x / w + 1) * 0.5 * width;
        py[i] = (poly.p[i].y / w + 1) * 0.5 * height;
    }
    double sum = 0;
    for (int i = 0; i < poly.n; ++i) {
        const int j = (i + 1) % poly.n;
        sum += px[i] * py[j] - px[j] * py[i];
    }
    return sum * 0.5;
}

} // namespace

double OfRect(const Matrix4& toClip, const Rect& r, int width, int height) {
    Polygon quad;
    quad.n = 4;
    quad.p[0] = toClip * Vector4(r.x, r.y, 0, 1);
    quad.p[1] = toClip * Vector4(r.xMax(), r.y, 0, 1);
    quad.p[2] = toClip * Vector4(r.xMax(), r.yMax(), 0, 1);
    quad.p[3] = toClip * Vector4(r.x, r.yMax(), 0, 1);
    return std::fabs(signedArea(quad, width, height));
}

double OfBox(const Matrix4& viewProjection, const Matrix4& model, int faceGroup, int width, int height) {
    // MeshRenderer's slots: 0 the faces across y, 1 across x, 2 across z.
    constexpr int AXIS_OF_GROUP[] = {1, 0, 2};
    // A mirroring model turns every face's winding, and the renderer its idea of the front.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const Matrix4 toClip = viewProjection * model;
    double total = 0;
    for (int group = 0; group < 3; ++group) {
        if (faceGroup >= 0 && group != faceGroup) continue;
        const int k = AXIS_OF_GROUP[group];
        Vector3 u(0), v(0), n(0);
        u[(k + 1) % 3] = 1;
        v[(k + 2) % 3] = 1;
        n[k] = 0.5f;
        for (const float side : {1.0f, -1.0f}) {
            // Counter-clockwise seen from outside the box.
            const Vector3 c = n * side;
            Vector3 corners[4] = {c - (u + v) * 0.5f, c + (u - v) * 0.5f, c + (u + v) * 0.5f, c + (v - u) * 0.5f};
            if (side < 0) std::swap(corners[1], corners[3]);
            Polygon face;
            face.n = 4;
            for (int i = 0; i < 4; ++i) face.p[i] = toClip * Vector4(corners[i], 1);
            const double area = signedArea(face, width, height);
            if (mirrored ? area < 0 : area > 0) total += std::fabs(area);
        }
    }
    return total;
}

} // namespace vorlix::coverage
