#pragma once

#include "engine/backend/Backend.hpp"
#include "engine/render/FrameRecorder.hpp"

namespace vorlix {

/// No window, no GPU, no sound: frames are recorded (FrameRecorder) and sounds only noted
/// (AudioSystem in its recording mode). The screen keeps the size it was given.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width, int height);

    bool IsHeadless() const override { return true; }
    void PollEvents(std::vector<InputEvent>&) override {}
    bool QuitRequested() const override { return false; }
    void Present() override {}
    RenderDevice& Device() override { return recorder; }
    void SetScreen(Screen& screen) override { screen.SetSize(width, height); }
    FrameRecorder& Recorder() { return recorder; }

private:
    FrameRecorder recorder;
    int width;
    int height;
};

} // namespace vorlix
