/*
 * Declares the main scene's registration function, here without an engine parameter.
 */
#pragma once

namespace vorlix::content {
void RegisterMainScene();
}
