#pragma once

#include "core/types/SceneType.hpp"
#include "core/types/SoundType.hpp"

#include <string>
#include <string_view>

namespace vorlix {

class Engine;
class GameData;
struct LocationInfo;

/// What screens, components and tests ask of the game controller: its data, run-time flags,
/// the shown screen and its sounds. `Main` is the one implementation; code that only asks goes
/// through this, so that a change to the controller's insides rebuilds only what drives it.
class GameContext {
public:
    /// Start value of LevelsSinceInterstitial: the first level to end is followed by an advert.
    static constexpr int INTERSTITIAL_INTERVAL = 3;
    static constexpr int GEMS_PER_REWARDED_AD = 200;
    static constexpr std::string_view DATA_FILE_NAME = "/user-data";

    /// The game controller of `engine`; null when its main scene holds none.
    static GameContext* In(Engine& engine);

    virtual int HighScore() const = 0;
    /// Configuration and the live user data; valid once start-up has read them.
    virtual GameData& Data() = 0;
    virtual const GameData& Data() const = 0;
    /// Whether start-up has read the configuration (false before it, or when it failed).
    virtual bool HasData() const = 0;
    /// The location at Data().User().UnlockedLocation.
    virtual const LocationInfo& UnlockedLocationInfo() const = 0;
    virtual bool IsJustStarted() const = 0;
    virtual void SetIsJustStarted(bool value) = 0;
    virtual bool IsNewLocation() const = 0;
    virtual void SetIsNewLocation(bool value) = 0;
    virtual int LevelsSinceInterstitial() const = 0;
    virtual void SetLevelsSinceInterstitial(int value) = 0;
    // One-time flags of the user data: writing sets the flag and saves.
    virtual bool IsBasicInstructionsSeen() const = 0;
    virtual void SetIsBasicInstructionsSeen(bool value) = 0;
    virtual bool IsPowerUpInstructionsSeen() const = 0;
    virtual void SetIsPowerUpInstructionsSeen(bool value) = 0;
    virtual bool IsRateCTASeen() const = 0;
    virtual void SetIsRateCTASeen(bool value) = 0;
    virtual bool IsMapPromptSeen() const = 0;
    virtual void SetIsMapPromptSeen(bool value) = 0;
    virtual bool IsShopPromptSeen() const = 0;
    /// Clears IsShopPromptNeeded first, then sets the flag and saves.
    virtual void SetIsShopPromptSeen(bool value) = 0;
    virtual bool IsShopPromptNeeded() const = 0;
    virtual bool IsIOS() const = 0;
    /// The screen shown or being loaded (None before the first change).
    virtual SceneType CurrentScene() const = 0;
    /// Full path of the user-data file (set during start-up).
    virtual const std::string& DataUrl() const = 0;
    /// Whether the shop may offer gems for a rewarded advert.
    virtual bool GetIsGemsRewardAvailable() = 0;
    /// Records now as the time of the last rewarded-gems advert.
    virtual void SetGemsRewardViewed() = 0;
    /// Plays the sound of `type` at `pitch` times its rate (1 as recorded).
    virtual void PlaySound(SoundType type, float pitch = 1.0f) = 0;
    /// Fades the sound of `type` out over `seconds` if it is what plays now.
    virtual void FadeOutSound(SoundType type, float seconds) = 0;

protected:
    GameContext() = default;
    GameContext(const GameContext&) = default;
    GameContext& operator=(const GameContext&) = default;
    ~GameContext() = default;
};

} // namespace vorlix
