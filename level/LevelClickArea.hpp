#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// A tap area of the level that announces each tap on the event bus as OnLevelClicked.
/// Nothing listens to that event; the level's taps reach LevelScene::Clicked directly.
class LevelClickArea : public Component {
public:
    void OnClick();
};

} // namespace vorlix
