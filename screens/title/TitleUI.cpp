#include "screens/title/TitleUI.hpp"

#include "core/data/GameData.hpp"
#include "core/events/SplashEvents.hpp"
#include "core/main/GameContext.hpp"
#include "core/theme/ColorUtils.hpp"
#include "core/timer/Timer.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "screens/animation/AnimationPlayer.hpp"

#include <string>
#include <utility>

namespace vorlix {

void TitleUI::Init(GameContext* gameController, bool justStarted) {
    main = gameController;
    isJustStarted = justStarted;
    initTitle();
}

void TitleUI::HideRateCTA() {
    if (RateCTA) RateCTA->SetActive(false);
}

void TitleUI::initTitle() {
    if (!main) return;
    showStats();
    if (main->IsJustStarted()) {
        if (AnimatedTitle) AnimatedTitle->SetActive(true);
        // The splash ended on black: the title's own black takes over in this frame and clears.
        if (FadeIn) FadeIn->SetActive(true);
        SplashEvents::Of(GetEngine()).TriggerHideFadeToBlack();
        // The rest of the screen comes in while the letters land; leaving earlier destroys the
        // timer with the screen, so nothing of this visit is shown and no flag is set.
        if (auto* timer = GetComponent<Timer>()) {
            timer->StartTimer(TITLE_ANIMATION_TIME, [this] {
                showTotalCount();
                initConditionalUI();
            });
        }
        return;
    }
    if (TitleText) {
        TitleText->gameObject().SetActive(true);
        ColorUtils::SetTextColor(TitleText, main->Data().CurrentLocationInfo().titleColor);
    }
    initConditionalUI();
}

void TitleUI::showTotalCount() {
    if (TotalCountText) {
        TotalCountText->gameObject().SetActive(true);
        TotalCountText->SetText(std::to_string(main->Data().User().TotalCount));
    }
    if (TotalCount) TotalCount->SetActive(true);
}

void TitleUI::showStats() {
    const UserData& user = main->Data().User();
    // A new player has neither yet: two zeros would only say so.
    if (BestScore) BestScore->SetActive(user.HighScore > 0);
    if (BestScoreText) BestScoreText->SetText(std::to_string(user.HighScore));
    if (Gems) Gems->SetActive(user.HighScore > 0 || user.GemCount > 0);
    if (GemCountText) GemCountText->SetText(std::to_string(user.GemCount));
}

// The shop prompt can join anything else, but the remaining items exclude each other in this
// order: new location, instructions, rate call, then the plain target on a first visit. A new
// location while instructions are unseen shows the target now and leaves the instructions for a
// later visit.
void TitleUI::initConditionalUI() {
    if (main->IsShopPromptNeeded()) {
        main->SetIsShopPromptSeen(true);
        playShopPrompt();
    }
    if (main->IsNewLocation()) {
        showTarget();
        main->SetIsNewLocation(false);
        return;
    }
    if (initInstructions()) return;
    if (!main->IsRateCTASeen()) {
        main->SetIsRateCTASeen(true);
        if (RateCTA) RateCTA->SetActive(true);
        playRatePrompt();
        return;
    }
    if (isJustStarted) showTarget();
}

void TitleUI::showTarget() {
    const GameData& data = main->Data();
    const int next = data.User().UnlockedLocation + 1;
    // With 7 locations and index 6 unlocked, next is 7 and there is no target left. The map prompt
    // is then neither played nor marked as seen.
    if (next >= static_cast<int>(data.Locations().size())) return;

    if (Target) Target->SetActive(true);
    if (TargetAmount) TargetAmount->SetText(std::to_string(data.Locations()[next].blockCountToUnlock));
    if (!main->IsMapPromptSeen()) {
        main->SetIsMapPromptSeen(true);
        playMapPrompt();
    }
}

bool TitleUI::initInstructions() {
    const bool basicSeen = main->IsBasicInstructionsSeen();
    if (basicSeen && main->IsPowerUpInstructionsSeen()) return false;

    const std::string path = INSTRUCTIONS_PATH + (basicSeen ? POWER_UP_INSTRUCTIONS_IMAGE : BASIC_INSTRUCTIONS_IMAGE);
    auto picture = Picture::Load(GetEngine(), path);
    // The browser fetches the power-up picture after the first title: a title shown before it
    // has arrived shows nothing else, and the next one shows the instructions.
    if (!picture) return true;
    if (Instructions) Instructions->SetSprite(std::move(picture));
    if (InstructionsHolder) InstructionsHolder->SetActive(true);

    if (basicSeen) {
        main->SetIsPowerUpInstructionsSeen(true);
    } else {
        main->SetIsBasicInstructionsSeen(true);
    }
    return true;
}

void TitleUI::playRatePrompt() {
    if (RateButtonAnimator) RateButtonAnimator->SetParameter(AnimationPlayer::BUTTON_PROMPT_PARAM, "", true, true);
}

void TitleUI::playMapPrompt() {
    if (MapButtonAnimator) MapButtonAnimator->SetParameter(AnimationPlayer::BUTTON_PROMPT_PARAM, "", true, true);
}

void TitleUI::playShopPrompt() {
    if (ShopButtonAnimator) ShopButtonAnimator->SetParameter(AnimationPlayer::BUTTON_PROMPT_PARAM, "", true, true);
}

} // namespace vorlix
