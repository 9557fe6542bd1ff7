/*
 * Connects the title's buttons to the other screens and hands the presentation to TitleUI. The
 * buttons all leave through the GotoScene override, so the music fade applies to each of them.
 * Start subscribes to opened links, while Init finds the controller and TitleUI; until then both
 * pointers are null.
 */
#include "screens/title/TitleScene.hpp"

#include "core/events/SettingsEvents.hpp"
#include "core/main/GameContext.hpp"
#include "core/types/SoundType.hpp"
#include "screens/title/TitleUI.hpp"

namespace vorlix {

void TitleScene::Start() { listeners.Add(SettingsEvents::Of(GetEngine()).OnOpenLink, this, &TitleScene::OnOpenLink); }

void TitleScene::Init() {
    VorlixScene::Init();
    addListeners();
    main = GameContext::In(GetEngine());
    titleUI = GetComponent<TitleUI>();
    if (!main) return;

    // Runs before the flag is cleared, because TitleUI also asks the controller for IsJustStarted
    // while it sets up the title. Cleared first, the animated title would not appear.
    if (titleUI) titleUI->Init(main, main->IsJustStarted());
    if (main->IsJustStarted()) main->SetIsJustStarted(false);
    main->PlaySound(SoundType::TITLE); // loops while the title shows
}

void TitleScene::GotoScene(SceneType scene, bool isFadedOut) {
    // Looked up afresh rather than taken from main, which is still null if the player leaves
    // before Init.
    if (GameContext* controller = GameContext::In(GetEngine()))
        controller->FadeOutSound(SoundType::TITLE, TITLE_MUSIC_FADE);
    VorlixScene::GotoScene(scene, isFadedOut);
}

void TitleScene::StartClicked() { GotoScene(SceneType::Level, false); }

void TitleScene::SettingsClicked() { GotoScene(SceneType::Settings, false); }

void TitleScene::InfoClicked() { GotoScene(SceneType::Info, false); }

void TitleScene::MapClicked() {
    // A tap may come in the frame the screen appears, before Init has taken the controller.
    if (GameContext* controller = GameContext::In(GetEngine())) controller->SetIsMapPromptSeen(true);
    GotoScene(SceneType::Map, false);
}

void TitleScene::ShopClicked() {
    if (GameContext* controller = GameContext::In(GetEngine())) controller->SetIsShopPromptSeen(true);
    GotoScene(SceneType::Shop, false);
}

void TitleScene::OnOpenLink(const std::string& type) {
    // Other link types leave the rate call as it is.
    if (type == "rate" && titleUI) titleUI->HideRateCTA();
}

} // namespace vorlix
