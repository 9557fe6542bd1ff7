/*
 * Keeps the fixed screen size and switches the audio system to its recorder.
 */
#include "platform/backend/HeadlessBackend.hpp"

#include "platform/audio/AudioSystem.hpp"

namespace vorlix {

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight) : width(screenWidth), height(screenHeight) {
    AudioSystem::UseRecorder();
}

} // namespace vorlix
