#include "platform/backend/HeadlessBackend.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Camera.hpp"

namespace vorlix {

HeadlessBackend::HeadlessBackend(int width, int height) {
    Screen::SetSize(width, height);
    AudioSystem::UseRecorder();
}

} // namespace vorlix
