/*
 * Forwards each frame start to the SDK belonging to that engine.
 */
#include "platform/ads/AdsPump.hpp"

#include "platform/ads/AdsSdk.hpp"

namespace vorlix {

void AdsPump::FrameStart(Engine& engine) { AdsSdk::Of(engine).FrameStart(engine); }

} // namespace vorlix
