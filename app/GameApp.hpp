#pragma once

#include "app/AppOptions.hpp"

namespace vorlix {

/// Builds the engine and the main scene and runs frames until the game quits; the exit code.
int RunGame(const AppOptions& options);

} // namespace vorlix
