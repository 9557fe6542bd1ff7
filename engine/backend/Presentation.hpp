#pragma once

#include "engine/input/InputSystem.hpp"
#include "engine/render/FrameRecorder.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiSystem.hpp"

namespace vorlix {

/// The presentation subsystems of one engine.
struct PresentationSystems {
    UiSystem* ui = nullptr;
    InputSystem* input = nullptr;
    RenderSystem* render = nullptr;
};

/// Adds the UI, input and drawing subsystems to an engine, in the order they must run:
/// the UI lays out first at both ends of the frame, so that input hit-tests and drawing see
/// the same, current placement.
class Presentation {
public:
    /// Draws through `device` (a backend's), which must outlive the engine.
    static PresentationSystems Install(Engine& engine, RenderDevice& device);
    /// Records frames with a FrameRecorder of its own: headless tests.
    static PresentationSystems InstallHeadless(Engine& engine);
    /// The recorder of an engine set up by InstallHeadless (or a headless backend), or null.
    static FrameRecorder* Recorder(Engine& engine);
};

} // namespace vorlix
