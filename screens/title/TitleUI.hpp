#pragma once

#include "engine/scene/Component.hpp"

#include <string>

namespace vorlix {

class AnimationPlayer;
class GameObject;
class Image;
class GameContext;
class Text;
class Timer;

/// What the title screen shows: the title (animated on the first visit after start-up), the
/// best score and the gems of a player who has them, the total count, the next-location
/// target, the one-time instructions and rate call, and the pulsing map and shop prompts.
/// Expects a Timer on its own object.
class TitleUI : public Component {
public:
    /// Tenths of a second the animated title's letters fall before the rest of the first
    /// title comes in beside them: the whole screen has come in half a second after the splash.
    static constexpr int TITLE_ANIMATION_TIME = 2;
    inline static const std::string INSTRUCTIONS_PATH = "ui/instructions/";
    inline static const std::string BASIC_INSTRUCTIONS_IMAGE = "basic-instructions";
    inline static const std::string POWER_UP_INSTRUCTIONS_IMAGE = "power-up-instructions";

    Text* TitleText = nullptr;
    GameObject* AnimatedTitle = nullptr;
    /// The black the splash ended on, clearing over the first title after start-up.
    GameObject* FadeIn = nullptr;
    /// Shown once the player has a best score (BestScore) or gems (Gems).
    GameObject* BestScore = nullptr;
    Text* BestScoreText = nullptr;
    GameObject* Gems = nullptr;
    Text* GemCountText = nullptr;
    GameObject* Target = nullptr;
    Text* TargetAmount = nullptr;
    GameObject* TotalCount = nullptr;
    Text* TotalCountText = nullptr;
    GameObject* InstructionsHolder = nullptr;
    Image* Instructions = nullptr;
    GameObject* RateCTA = nullptr;
    AnimationPlayer* RateButtonAnimator = nullptr;
    AnimationPlayer* MapButtonAnimator = nullptr;
    AnimationPlayer* ShopButtonAnimator = nullptr;

    void Init(GameContext* gameController, bool justStarted);
    void HideRateCTA();

private:
    void initTitle();
    void showTotalCount();
    void showStats();
    void initConditionalUI();
    void showTarget();
    bool initInstructions();
    void playRatePrompt();
    void playMapPrompt();
    void playShopPrompt();

    GameContext* main = nullptr;
    bool isJustStarted = false;
};

} // namespace vorlix
