/*
 * Passes each FrameStart on to the AdsSdk of that engine.
 */
#include "engine/ads/internal/AdsPump.hpp"

#include "engine/ads/AdsSdk.hpp"

namespace vorlix {

void AdsPump::FrameStart(Engine& engine) { AdsSdk::Of(engine).FrameStart(engine); }

} // namespace vorlix
