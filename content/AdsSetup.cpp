#include "content/AdsSetup.hpp"

#include "ads/AdMobAdController.hpp"
#include "ads/AdMobController.hpp"
#include "ads/InterstitialScene.hpp"
#include "ads/RewardedGems.hpp"
#include "content/Setups.hpp"
#include "content/ui/Widgets.hpp"
#include "core/main/GameContext.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "core/timer/Timer.hpp"
#include "engine/ads/InterstitialAdObject.hpp"
#include "engine/ads/RewardedAdObject.hpp"
#include "engine/animation/AnimationClips.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlix::content {

namespace {

std::string placementName(AdType type) {
    switch (type) {
    case AdType::INTERSTITIAL: return std::string(AdMobAdController::INTERSTITIAL_AD_TEMPLATE);
    case AdType::VORLIX_GEMS: return std::string(AdMobAdController::VORLIX_GEMS_AD_TEMPLATE);
    case AdType::CONTINUE_LEVEL: return std::string(AdMobAdController::VORLIX_CONTINUE_AD_TEMPLATE);
    }
    return {};
}

void relayReward(Engine& engine, const AdReward& reward) {
    // Looked up when the reward comes: the one controller lives on the permanent main scene.
    if (auto* controller = engine.FindObjectOfType<AdMobController>()) controller->OnUserEarnedReward(reward);
}

void bind(AdPlacementObject& placement, AdMobAdController& controller) {
    // Both live on the same object, so the controller outlives every call of the placement.
    placement.OnAdLoaded.AddListener([&controller] { controller.OnAdLoaded(); });
    placement.OnAdFailedToLoad.AddListener([&controller] { controller.OnAdFailedToLoad(); });
    // Interstitials too: one that cannot be shown then ends its screen at once, not after the time-out.
    placement.OnAdFailedToShow.AddListener([&controller] { controller.OnAdFailedToShow(); });
    placement.OnAdOpening.AddListener([&controller] { controller.OnAdOpening(); });
    placement.OnAdClosed.AddListener([&controller] { controller.OnAdClosed(); });
    placement.OnAdLeavingApplication.AddListener([&controller] { controller.OnAdLeavingApplication(); });
}

// Seconds for the loading icon to turn once.
constexpr float LOADING_TURN_SECONDS = 1.2f;

// A card in the middle of the screen with a turning loading icon, a label and an optional line below.
GameObject& createLoadingCard(GameObject& canvas, const std::string& name, const std::string& subtitle,
                              SubSceneUI* theme) {
    const bool twoLines = !subtitle.empty();
    Image& card = Widgets::CreateCard(canvas, name, {0.5f, 0.5f}, {0, 0}, {720, twoLines ? 480.0f : 400.0f}, theme);
    GameObject& object = card.gameObject();
    // Placed from the card's centre: the icon turns about its own centre.
    Image& icon = Widgets::CreateIcon(object, "Spinner", "loading", {0.5f, 0.5f}, {0, twoLines ? 100.0f : 70.0f},
                                      {150, 150});
    if (theme) theme->Controls.push_back(&icon);
    Animator& turn = icon.gameObject().AddComponent<Animator>();
    turn.AddState("Turn", [](Animator& self, float t) {
        self.transform().SetLocalEulerAngles({0, 0, -360.0f * t / LOADING_TURN_SECONDS});
    });
    turn.Play("Turn");
    Text& label = Widgets::CreateText(object, "Label", "Loading video", {0.5f, 0.5f}, {0, twoLines ? -50.0f : -90.0f},
                                      {660, 70}, Widgets::LABEL_SIZE, true);
    if (theme) theme->ControlTexts.push_back(&label);
    if (twoLines) {
        Text& line = Widgets::CreateText(object, "Subtitle", subtitle, {0.5f, 0.5f}, {0, -140}, {660, 60},
                                         Widgets::SMALL_SIZE, false);
        if (theme) theme->ControlTexts.push_back(&line);
    }
    return object;
}

void buildInterstitial(Scene&, GameObject& root) {
    GameObject* canvas = &Widgets::AddScreenCanvas(root);
    root.AddComponent<Timer>();
    auto& theme = root.AddComponent<SubSceneUI>();
    auto& screen = root.AddComponent<InterstitialScene>();
    // The way on to the title while the advert loads (the back key presses it too).
    Widgets::CreateCloseButton(*canvas, &theme, [&screen] { screen.CloseClicked(); });
    createLoadingCard(*canvas, "LoadingCard", "", &theme);
    BuildAdPlacement(root.CreateChild(placementName(AdType::INTERSTITIAL)), AdType::INTERSTITIAL);
}

// Where the shop shows its gem count, so the count stays in place when the shop returns.
constexpr Vector2 REWARD_CARD_AT{0, 540};
constexpr Vector2 REWARD_COUNT_AT{100, 540};

/// The gem count, and the gain that flies into it from the middle of the screen, shrinking.
void buildReward(GameObject& canvas, RewardedGems& screen, SubSceneUI& theme) {
    GameObject& reward = Widgets::CreateStretched(canvas, "Reward");
    Image& card = Widgets::CreateCard(reward, "Gems", {0.5f, 0.5f}, REWARD_CARD_AT, {640, 240}, &theme);
    theme.Controls.push_back(
        &Widgets::CreateIcon(card.gameObject(), "GemIcon", "gem", {0, 0.5f}, {130, 0}, {140, 140}));
    Text& count = Widgets::CreateText(card.gameObject(), "GemCount", "0", {0, 0.5f}, {420, 0}, {400, 200},
                                      Widgets::NUMBER_SIZE * 0.8f, true);
    theme.ControlTexts.push_back(&count);
    count.gameObject().AddComponent<Animator>().AddState(RewardedGems::REWARD_STATE,
                                                         AnimationClips::Bounce(0.15f, 0.3f));
    Text& gain = Widgets::CreateText(reward, "Gain", "", {0.5f, 0.5f}, {0, 0}, {600, 220}, Widgets::NUMBER_SIZE, true);
    gain.SetColor(Widgets::ACCENT);
    gain.gameObject().AddComponent<CanvasGroup>().Alpha = 0;
    gain.gameObject().AddComponent<Animator>().AddState(RewardedGems::REWARD_STATE, [](Animator& a, float t) {
        const float u = std::clamp(t / static_cast<float>(RewardedGems::REWARD_FLIGHT_SECONDS), 0.0f, 1.0f);
        const float eased = u < 0.5f ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3.0f) / 2;
        if (auto* rect = a.GetComponent<RectTransform>()) rect->AnchoredPosition = REWARD_COUNT_AT * eased;
        const float scale = 1 - 0.5f * eased;
        a.transform().SetLocalScale({scale, scale, 1});
        // Whole on the way, melting into the count as it arrives.
        if (auto* group = a.GetComponent<CanvasGroup>()) group->Alpha = std::clamp((1 - u) * 4, 0.0f, 1.0f);
    });
    screen.RewardCard = &reward;
    screen.RewardGemCount = &count;
    screen.RewardGain = &gain;
    reward.SetActive(false);
}

void buildRewardedGems(Scene&, GameObject& root) {
    GameObject* canvas = &Widgets::AddScreenCanvas(root);
    root.AddComponent<Timer>();
    auto& theme = root.AddComponent<SubSceneUI>();
    auto& screen = root.AddComponent<RewardedGems>();
    // The way back to the shop while the advert loads (the back key presses it too).
    Widgets::CreateCloseButton(*canvas, &theme, [&screen] { screen.CloseClicked(); });
    screen.LoadingIcon = &createLoadingCard(
        *canvas, "LoadingIcon",
        "Watch it to the end for " + std::to_string(GameContext::GEMS_PER_REWARDED_AD) + " gems", &theme);
    buildReward(*canvas, screen, theme);
    BuildAdPlacement(root.CreateChild(placementName(AdType::VORLIX_GEMS)), AdType::VORLIX_GEMS);
}

} // namespace

void BuildAdPlacement(GameObject& object, AdType type) {
    AdPlacementObject* placement = nullptr;
    if (type == AdType::INTERSTITIAL) {
        placement = &object.AddComponent<InterstitialAdObject>();
    } else {
        auto& rewarded = object.AddComponent<RewardedAdObject>();
        // The engine, not the object: a reward may come after the placement object has gone.
        Engine& engine = object.GetEngine();
        rewarded.OnUserEarnedReward.AddListener([&engine](const AdReward& reward) { relayReward(engine, reward); });
        placement = &rewarded;
    }
    placement->PlacementName = placementName(type);
    auto& controller = object.AddComponent<AdMobAdController>();
    controller.Type = type;
    bind(*placement, controller);
}

GameObject& AddContinueAdPlacement(GameObject& continueAd) {
    GameObject& placement = continueAd.CreateChild(placementName(AdType::CONTINUE_LEVEL));
    BuildAdPlacement(placement, AdType::CONTINUE_LEVEL);
    return placement;
}

void RegisterAds(Engine& engine) {
    for (AdType type : {AdType::INTERSTITIAL, AdType::VORLIX_GEMS, AdType::CONTINUE_LEVEL}) {
        engine.RegisterTemplate(std::string(AdMobController::TEMPLATE_PATH) + placementName(type),
                                [type](GameObject& root) { BuildAdPlacement(root, type); });
    }
    ScreenRegistry::Register<InterstitialScene>(engine, SceneType::Interstitial, buildInterstitial);
    ScreenRegistry::Register<RewardedGems>(engine, SceneType::RewardedGems, buildRewardedGems);
}

} // namespace vorlix::content
