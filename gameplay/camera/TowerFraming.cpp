#include "gameplay/camera/TowerFraming.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Engine.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vorlix {

namespace {
// Slow out of the view of play, slow into the view of the tower.
float smootherStep(float u) { return u * u * u * (u * (u * 6 - 15) + 10); }
} // namespace

TowerFraming::View TowerFraming::Frame(const Camera& camera, const Bounds& box, const Rect& area, float minimumSize) {
    const Transform& t = camera.transform();
    const Vector3 right = t.Right();
    const Vector3 up = t.Up();
    const Vector3 forward = t.Forward();

    // The box's extent across the view and up it.
    float xMin = std::numeric_limits<float>::max(), xMax = -xMin, yMin = xMin, yMax = -xMin;
    const Vector3 low = box.Min();
    const Vector3 high = box.Max();
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
        const float x = glm::dot(corner, right);
        const float y = glm::dot(corner, up);
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }

    const float aspect = camera.Aspect();
    const float areaWidth = std::max(area.width, 0.05f);
    const float areaHeight = std::max(area.height, 0.05f);
    // Half the view's height that lets the box fill FILL of the area, in both directions.
    const float forHeight = (yMax - yMin) / (2 * areaHeight * FILL);
    const float forWidth = (xMax - xMin) / (2 * aspect * areaWidth * FILL);
    View view;
    view.size = std::max({forHeight, forWidth, minimumSize});

    // The box's centre goes to the area's centre.
    const Vector2 areaCentre = area.center();
    const float offsetX = (areaCentre.x - 0.5f) * 2 * view.size * aspect;
    const float offsetY = (areaCentre.y - 0.5f) * 2 * view.size;
    const float along = glm::dot(t.Position(), forward);
    view.position = right * ((xMin + xMax) * 0.5f - offsetX) + up * ((yMin + yMax) * 0.5f - offsetY) + forward * along;
    return view;
}

void TowerFraming::CopyView(const Camera& from, Camera& camera) {
    camera.transform().SetPosition(from.transform().Position());
    camera.transform().SetRotation(from.transform().Rotation());
    camera.OrthographicSize = from.OrthographicSize;
}

void TowerFraming::Reveal(Camera& camera, const Bounds& towerBounds, std::function<Rect()> area) {
    if (target.Get() != &camera || !revealing) play = {camera.transform().Position(), camera.OrthographicSize};
    target = &camera;
    tower = towerBounds;
    freeArea = std::move(area);
    start = {camera.transform().Position(), camera.OrthographicSize};
    revealing = true;
    easing = true;
    elapsed = 0;
    eased = 0;
}

void TowerFraming::Return() {
    Camera* camera = target.Get();
    if (!camera || !revealing) return;
    start = {camera->transform().Position(), camera->OrthographicSize};
    revealing = false;
    easing = true;
    elapsed = 0;
    eased = 0;
}

void TowerFraming::Shake(float amplitude, float seconds) {
    Camera* camera = Camera::Main(GetEngine());
    if (!camera || seconds <= 0) return;
    shaken = camera;
    shakeBase = camera->transform().Position();
    shakeAmplitude = amplitude;
    shakeSeconds = seconds;
    shakeAge = 0;
}

void TowerFraming::LateUpdate() {
    const float dt = GetEngine().DeltaTime();
    if (easing) {
        elapsed += dt;
        const float u = std::clamp(elapsed / EASE_SECONDS, 0.0f, 1.0f);
        apply(smootherStep(u));
        if (u >= 1 && !revealing) easing = false;
        // Revealed, the view goes on following the free area (a panel that appears, a turned screen).
    }
    if (shakeAge < 0) return;
    Camera* camera = Camera::Main(GetEngine());
    if (!camera) {
        shakeAge = -1;
        return;
    }
    // A camera that took over (the view of the finished level) carries the rest of the shake.
    if (camera != shaken.Get() || (easing && camera == target.Get())) {
        shaken = camera;
        shakeBase = camera->transform().Position();
    }
    shakeAge += dt;
    const float u = shakeAge / shakeSeconds;
    if (u >= 1) {
        camera->transform().SetPosition(shakeBase);
        shakeAge = -1;
        return;
    }
    constexpr float SWINGS = 3;
    const float fade = (1 - u) * (1 - u);
    const float swing = std::sin(u * SWINGS * 2 * std::numbers::pi_v<float>) * fade;
    // A jolt: the view dips once at the start, half as far as it swings.
    const float dip = -0.5f * std::sin(std::min(u * 2, 1.0f) * std::numbers::pi_v<float>) * fade;
    const Transform& t = camera->transform();
    camera->transform().SetPosition(shakeBase + (t.Right() * swing + t.Up() * dip) * shakeAmplitude);
}

void TowerFraming::apply(float u) {
    Camera* camera = target.Get();
    if (!camera) {
        easing = false;
        return;
    }
    View goal = play;
    if (revealing) {
        const Rect area = freeArea ? freeArea() : Rect{0, 0, 1, 1};
        // Never closer than play: the camera only ever draws back to show the tower.
        goal = Frame(*camera, tower, area, play.size);
    }
    // Each frame covers its share of what is left of the way: with a fixed goal this is the
    // straight ease from the start, and a goal that moves (results that appear while the view
    // draws back) bends the path instead of making the view jump.
    const float share = eased >= 1 ? 1.0f : std::clamp((u - eased) / (1 - eased), 0.0f, 1.0f);
    eased = u;
    camera->transform().SetPosition(Lerp(camera->transform().Position(), goal.position, share));
    camera->OrthographicSize += (goal.size - camera->OrthographicSize) * share;
}

} // namespace vorlix
