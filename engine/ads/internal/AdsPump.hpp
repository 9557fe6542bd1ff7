#pragma once

#include "engine/scene/Engine.hpp"

namespace vorlix {

/// Delivers the ads SDK's callbacks on the main thread at the start of every frame.
class AdsPump : public Subsystem {
public:
    void FrameStart(Engine& engine) override;
};

} // namespace vorlix
