#pragma once

#include "core/scenes/VorlixScene.hpp"

namespace vorlix {

/// Fixed information about the game with its links; closing returns to the screen that opened
/// it (the title or the settings).
class InfoScene : public VorlixScene {
public:
    void Init() override;
    void CloseClicked();
};

} // namespace vorlix
