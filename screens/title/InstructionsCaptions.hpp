#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

class GameObject;
class Image;

/// The instruction pictures carry no words; this shows the captions that belong to the
/// picture the title has just put in the panel. Sits on the panel, so it runs each time the
/// panel is shown.
class InstructionsCaptions : public Component {
public:
    Image* Picture = nullptr;
    GameObject* BasicCaptions = nullptr;
    GameObject* PowerUpCaptions = nullptr;

protected:
    void OnEnable() override;
};

} // namespace vorlix
