#pragma once

#include "engine/backend/SdlBackend.hpp"

#include <cstdint>
#include <vector>

namespace vorlix {
class Engine;
}

namespace vorlix::test {

/// What a fresh window showed of a splash-like scene (a plain card, a rounded glow, a picture
/// from the resources and two labels, one too long for its box) in its first two frames.
struct FirstFrames {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
    size_t texturesAfterFirst = 0;
    int programsAfterFirst = 0;
    int programsAfterSecond = 0;
    int keptPrograms = 0;      ///< of those, linked from kept binaries
    int framesBeforeFirst = 0; ///< frames stepped before the first that drew (a deferred context's work shared out)
};

using SceneRegistration = void (*)(Engine&);

/// Opens an offscreen window with `config` (size and offscreen are set here) and draws the scene
/// twice (stepping first, up to a few dozen frames, until a frame draws); `scene` names another scene to draw instead,
/// which `registerOther` registers. With `decodeBehind` the engine decodes in the background, its one thread busy with
/// a big picture when the scene loads its own.
FirstFrames DrawFirstFrames(WindowConfig config, const char* scene = nullptr, SceneRegistration registerOther = nullptr,
                            bool decodeBehind = false);

} // namespace vorlix::test
