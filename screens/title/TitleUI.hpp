#pragma once

#include "platform/scene/Component.hpp"

#include <string>

namespace vorlix {

class AnimationPlayer;
class GameObject;
class Image;
class Main;
class Text;
class Timer;

/// What the title screen shows: the title (animated on the first visit after start-up), the
/// total count, the next-location target, the one-time instructions and rate call, and the
/// pulsing map and shop prompts. Expects a Timer on its own object.
class TitleUI : public Component {
public:
    /// Seconds the animated title plays before the rest of the screen is shown.
    static constexpr int TITLE_ANIMATION_TIME = 3;
    inline static const std::string INSTRUCTIONS_PATH = "ui/instructions/";
    inline static const std::string BASIC_INSTRUCTIONS_IMAGE = "basic-instructions";
    inline static const std::string POWER_UP_INSTRUCTIONS_IMAGE = "power-up-instructions";

    Text* TitleText = nullptr;
    GameObject* AnimatedTitle = nullptr;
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

    void Init(Main* gameController, bool justStarted);
    void HideRateCTA();

private:
    void initTitle();
    void showTotalCount();
    void initConditionalUI();
    void showTarget();
    bool initInstructions();
    void playRatePrompt();
    void playMapPrompt();
    void playShopPrompt();

    Main* main = nullptr;
    bool isJustStarted = false;
};

} // namespace vorlix
