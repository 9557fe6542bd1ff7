#pragma once

namespace vorlix {

/// How finely the 3D scene is drawn on a dense screen (a phone's 2x or 3x pixels), chosen from
/// the frames' own times: full resolution at first, a step coarser when frames keep missing
/// the display's refresh, never below half the screen's pixels. A step is kept only if the
/// frames got quicker for it: where the scene's pixels are not what a frame waits for (a
/// software rasterizer pays as much for the copy up to the screen as the step saves), the step
/// is undone and the scale stays there. Never finer again for the same screen otherwise, so
/// that the picture does not pump between sharp and soft. The HUD and text are drawn at full
/// resolution whatever this says.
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
    /// The window after a step keeps it only if its frames took at least this share less time
    /// than those of the window that asked for it (a stall while the new size's buffers are
    /// made is not counted), so that a step that does not pay is drawn for one window only.
    static constexpr int WINDOW_FRAMES = 90;
    static constexpr float MISSED_SHARE = 0.2f;
    static constexpr float STEP_GAIN = 0.1f;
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
    void startWindow(bool settle);

    int width = 0;
    int height = 0;
    bool dense = false;
    float held = 0;
    int step = 0;
    bool settling = true;
    int framesInWindow = 0;
    int missedInWindow = 0;
    float secondsInWindow = 0;
    /// The mean frame of the window that asked for the last step; 0 once that step was judged.
    float meanBeforeStep = 0;
    /// A step was undone: the scale is this screen's for good.
    bool decided = false;
};

} // namespace vorlix
