#pragma once

#include <optional>
#include <string_view>

namespace vorlix {

/// The screens; each names its sub-scene, whose root object is the name followed by "Scene".
enum class SceneType : int {
    None = 0,
    Splash = 1,
    Title = 2,
    Map = 3,
    Level = 4,
    Shop = 5,
    Settings = 6,
    Info = 7,
    Interstitial = 8,
    Reward = 9,
    RewardedGems = 10,
};

/// The value's name exactly as the enumeration spells it; "" for a value outside it.
constexpr std::string_view ToString(SceneType value) {
    switch (value) {
    case SceneType::None: return "None";
    case SceneType::Splash: return "Splash";
    case SceneType::Title: return "Title";
    case SceneType::Map: return "Map";
    case SceneType::Level: return "Level";
    case SceneType::Shop: return "Shop";
    case SceneType::Settings: return "Settings";
    case SceneType::Info: return "Info";
    case SceneType::Interstitial: return "Interstitial";
    case SceneType::Reward: return "Reward";
    case SceneType::RewardedGems: return "RewardedGems";
    }
    return {};
}

/// The value named exactly `name` (case-sensitive); nullopt for any other text.
constexpr std::optional<SceneType> ParseSceneType(std::string_view name) {
    if (name == "None") return SceneType::None;
    if (name == "Splash") return SceneType::Splash;
    if (name == "Title") return SceneType::Title;
    if (name == "Map") return SceneType::Map;
    if (name == "Level") return SceneType::Level;
    if (name == "Shop") return SceneType::Shop;
    if (name == "Settings") return SceneType::Settings;
    if (name == "Info") return SceneType::Info;
    if (name == "Interstitial") return SceneType::Interstitial;
    if (name == "Reward") return SceneType::Reward;
    if (name == "RewardedGems") return SceneType::RewardedGems;
    return std::nullopt;
}

} // namespace vorlix
