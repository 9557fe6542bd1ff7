#include "screens/title/InstructionsCaptions.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "screens/title/TitleUI.hpp"

namespace vorlix {

void InstructionsCaptions::OnEnable() {
    const PicturePtr& sprite = Picture ? Picture->GetSprite() : PicturePtr{};
    const std::string path = sprite ? sprite->Path() : std::string{};
    const bool isPowerUp = path == TitleUI::INSTRUCTIONS_PATH + TitleUI::POWER_UP_INSTRUCTIONS_IMAGE;
    // Without a picture (or with the basic one) the basic captions still say what to do.
    if (BasicCaptions) BasicCaptions->SetActive(!isPowerUp);
    if (PowerUpCaptions) PowerUpCaptions->SetActive(isPowerUp);
}

} // namespace vorlix
