#pragma once

#include "engine/scene/Engine.hpp"

#include <cstddef>

namespace vorlix {

class LevelScene;

/// Plays the watched run (ReplayWatch) back through the level's own tap and power-up handlers:
/// from the title it opens the level, then performs each recorded action once the block it met
/// has slid to the recorded step (the slide waits there for it), so the frames may fall as they
/// like. When the run is over it compares the level's own recording of the playback with the
/// original and logs the one line that says how they compare.
///
/// It acts at the start of each frame, after the input system; add it after the UI and input.
class ReplayPlayer : public Subsystem {
public:
    void FrameStart(Engine& engine) override;
    /// The playback has reached its end and said how it compares.
    bool Finished() const { return finished; }

private:
    void playLevel(Engine& engine, LevelScene& level);
    void finish(Engine& engine, LevelScene& level);

    std::size_t next = 0;
    bool levelAsked = false;
    bool finished = false;
};

} // namespace vorlix
