#pragma once

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/RectTransform.hpp"

#include <functional>

namespace vorlix {

class Camera;

/// Eases an orthographic camera between the view of play and a view of the whole tower: at
/// the end of a level the camera draws back until the top and the foundation are both in
/// sight, inside the part of the screen the results leave free; after a continue it goes
/// back. The camera keeps its direction; only its place and its size change.
class TowerFraming : public Component {
public:
    /// Seconds of one ease, out or back.
    static constexpr float EASE_SECONDS = 1.2f;
    /// Share of the free area the tower may fill, leaving a margin around it.
    static constexpr float FILL = 0.9f;

    /// Where a camera stands and how much it sees.
    struct View {
        Vector3 position{0, 0, 0};
        float size = 0;
    };

    /// The view of `camera` (direction and screen shape as they are) that shows `box` whole
    /// and centred in `area` (fractions of the screen from its lower left), never closer
    /// than `minimumSize`. The distance along the view is kept.
    static View Frame(const Camera& camera, const Bounds& box, const Rect& area, float minimumSize);

    /// Eases `camera` from where it is to the view of `tower` inside the area that `freeArea`
    /// tells (asked again every frame, so that panels appearing or a turned screen are
    /// followed). Remembers where the camera was, for Return.
    void Reveal(Camera& camera, const Bounds& tower, std::function<Rect()> freeArea);
    /// Eases the camera of the last Reveal back to where it was before it.
    void Return();
    /// Puts `camera` where `from` stands, with its size, at once (a camera taking over).
    static void CopyView(const Camera& from, Camera& camera);
    bool IsEasing() const { return easing; }
    /// A sideways shake of the camera that draws the world now, with a small jolt down at its
    /// start, dying away over `seconds`; it rides on top of any ease.
    void Shake(float amplitude, float seconds);
    bool IsShaking() const { return shakeAge >= 0; }

protected:
    void LateUpdate() override;

private:
    void apply(float u);

    Ref<Camera> target;
    Bounds tower;
    std::function<Rect()> freeArea;
    View start;
    View play;
    bool revealing = false;
    bool easing = false;
    float elapsed = 0;
    float eased = 0; // how far along the ease the last frame took the view (0..1)
    Ref<Camera> shaken;
    Vector3 shakeBase{0, 0, 0};
    float shakeAmplitude = 0;
    float shakeSeconds = 0;
    float shakeAge = -1; // < 0: still
};

} // namespace vorlix
