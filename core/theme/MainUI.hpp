#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

class GameData;

/// Paints the current location's backdrop through the BackgroundUI on the same object.
class MainUI : public Component {
public:
    void Init(const GameData& data);
};

} // namespace vorlix
