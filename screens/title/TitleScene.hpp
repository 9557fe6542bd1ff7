#pragma once

#include "core/scenes/VorlixScene.hpp"

#include <string>

namespace vorlix {

class GameContext;
class TitleUI;

/// The hub screen: leads to the level, map, shop, settings and information screens. Its
/// presentation, including the one-time prompts, is the TitleUI on the same object.
class TitleScene : public VorlixScene {
public:
    /// Seconds over which the title music fades out once the title is left.
    static constexpr float TITLE_MUSIC_FADE = 0.8f;

    /// Hands the controller's IsJustStarted to the TitleUI, then clears it and plays the
    /// title music, so both belong to the first title after start-up only.
    void Init() override;

    void StartClicked();
    void SettingsClicked();
    void InfoClicked();
    /// Marks the map prompt as seen, whether or not it was ever shown.
    void MapClicked();
    /// Marks the shop prompt as seen, which also clears the controller's IsShopPromptNeeded.
    void ShopClicked();

    /// Hides the rate call once the player has followed the "rate" link.
    void OnOpenLink(const std::string& type);

    /// Leaves the title; its music, if it still plays, fades out rather than following the
    /// player into the next screen.
    void GotoScene(SceneType scene, bool isFadedOut) override;

protected:
    void Start() override;

private:
    GameContext* main = nullptr;
    TitleUI* titleUI = nullptr;
};

} // namespace vorlix
