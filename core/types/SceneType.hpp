#pragma once

#include <array>
#include <iosfwd>
#include <string_view>

namespace vorlix {

/// A screen, known by the name of its sub-scene; its root object is the name followed by
/// "Scene". The set is open: the game's own screens are named below, and a layer that adds a
/// screen names it beside the screen (`static constexpr SceneType TYPE{"Credits"};`), so a new
/// screen needs no edit here. Two values are the same screen when their names are equal.
class SceneType {
public:
    /// None: no screen.
    constexpr SceneType() = default;
    /// The screen named `name`; made at compile time, so that the name outlives every copy.
    consteval explicit SceneType(const char* screenName) : name(screenName) {}

    constexpr std::string_view Name() const { return name; }
    friend constexpr bool operator==(SceneType a, SceneType b) { return a.name == b.name; }

    static const SceneType None;
    static const SceneType Splash;
    static const SceneType Title;
    static const SceneType Map;
    static const SceneType Level;
    static const SceneType Shop;
    static const SceneType Settings;
    static const SceneType Info;
    static const SceneType Interstitial;
    static const SceneType Reward;
    static const SceneType RewardedGems;

private:
    std::string_view name = "None";
};

inline constexpr SceneType SceneType::None{};
inline constexpr SceneType SceneType::Splash{"Splash"};
inline constexpr SceneType SceneType::Title{"Title"};
inline constexpr SceneType SceneType::Map{"Map"};
inline constexpr SceneType SceneType::Level{"Level"};
inline constexpr SceneType SceneType::Shop{"Shop"};
inline constexpr SceneType SceneType::Settings{"Settings"};
inline constexpr SceneType SceneType::Info{"Info"};
inline constexpr SceneType SceneType::Interstitial{"Interstitial"};
inline constexpr SceneType SceneType::Reward{"Reward"};
inline constexpr SceneType SceneType::RewardedGems{"RewardedGems"};

/// The game's own screens (None excluded), whose names no other scene may take.
inline constexpr std::array<SceneType, 10> GAME_SCREENS{
    SceneType::Splash,   SceneType::Title, SceneType::Map,          SceneType::Level,  SceneType::Shop,
    SceneType::Settings, SceneType::Info,  SceneType::Interstitial, SceneType::Reward, SceneType::RewardedGems,
};

/// The screen's name: "Title" for SceneType::Title, "None" for None.
constexpr std::string_view ToString(SceneType value) { return value.Name(); }

/// Writes the name, as test messages show a screen.
std::ostream& operator<<(std::ostream& out, SceneType value);

} // namespace vorlix
