/*
 * Sets up an engine's presentation through one shared helper; the two public ways differ only in
 * whether the RenderSystem draws through the caller's device or a recorder it is given to own.
 */
#include "engine/backend/Presentation.hpp"

namespace vorlix {

namespace {
PresentationSystems install(Engine& engine, std::unique_ptr<RenderSystem> render) {
    // Holds borrowed pointers: the engine takes over each subsystem.
    PresentationSystems s;
    s.ui = &engine.AddSubsystem(std::make_unique<UiSystem>());
    s.input = &engine.AddSubsystem(std::make_unique<InputSystem>());
    s.render = &engine.AddSubsystem(std::move(render));
    return s;
}
} // namespace

PresentationSystems Presentation::Install(Engine& engine, RenderDevice& device) {
    return install(engine, std::make_unique<RenderSystem>(device));
}

PresentationSystems Presentation::InstallHeadless(Engine& engine) {
    return install(engine, std::make_unique<RenderSystem>(std::make_unique<FrameRecorder>()));
}

FrameRecorder* Presentation::Recorder(Engine& engine) {
    auto* render = engine.GetSubsystem<RenderSystem>();
    // The cast gives null for a device that does not record.
    return render ? dynamic_cast<FrameRecorder*>(&render->Device()) : nullptr;
}

} // namespace vorlix
