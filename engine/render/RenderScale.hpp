#pragma once

namespace vorlix {

/// How finely the 3D scene is drawn on a dense screen (a phone's 2x or 3x pixels), chosen from
/// the frames' own times: full resolution at first, a step coarser when frames keep missing
/// the display's refresh, never below half the screen's pixels, and never finer again for the
/// same screen, so that the picture does not pump between sharp and soft. The HUD and text are
/// drawn at full resolution whatever this says.
class RenderScale {
public:
    /// The display's refresh the frames aim at.
    static constexpr float FRAME_BUDGET = 1.0f / 60.0f;
    /// A frame this much longer than the budget missed a refresh (a browser then waits for the next).
    static constexpr float MISSED_FACTOR = 1.3f;
    /// A stall (a scene's pictures uploaded, the tab hidden) says nothing about the scene's cost.
    static constexpr float STALL_SECONDS = 0.25f;
    /// Frames judged together; a window with more missed frames than this share lowers a step.
    /// The first window after a change of screen settles (the new size's first uploads) unjudged.
    static constexpr int WINDOW_FRAMES = 90;
    static constexpr float MISSED_SHARE = 0.2f;
    /// Scales of each side, in turn; the last one keeps half the screen's pixels.
    static constexpr float STEPS[] = {1.0f, 0.85f, 0.7072f};
    /// Screens with fewer pixels to a point than this are always drawn at full resolution.
    static constexpr float DENSE_PIXEL_RATIO = 2.0f;

    /// The screen drawn on: a new size or density starts again at full resolution.
    void SetScreen(int width, int height, float pixelRatio);
    /// Holds the scale at `scale` (clamped to the steps' range), or lets the frames choose
    /// again when 0.
    void Hold(float scale);
    /// One frame of `seconds`, present to present, that drew a scene (the menus' frames say
    /// nothing about its cost).
    void Frame(float seconds);
    /// The share of each side of the screen the scene is drawn at.
    float Scale() const;

private:
    int width = 0;
    int height = 0;
    bool dense = false;
    float held = 0;
    int step = 0;
    bool settling = true;
    int framesInWindow = 0;
    int missedInWindow = 0;
};

} // namespace vorlix
