#pragma once

#include "core/events/Subscriptions.hpp"
#include "core/main/GameContext.hpp"
#include "core/main/ScreenStack.hpp"
#include "core/main/Singleton.hpp"
#include "core/types/SceneType.hpp"
#include "core/types/ShopItemType.hpp"
#include "core/types/SoundType.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace vorlix {

class AudioManager;
class DateTime;
class EventCenter;
class GameData;
class MainUI;
class SceneController;
class UserData;
struct LocationInfo;

/// The game controller, on the permanent main scene's object beside `MainUI`, `BackgroundUI`,
/// `SceneController` and `AudioManager`. Starts the game when it first becomes active, owns the
/// one `GameData`, switches screens on request, applies and saves every change of progress,
/// and keeps the run-time flags the title and level screens consult.
/// Screens and components ask for it as a `GameContext`; this header is for what creates or drives it.
class Main : public Singleton<Main>, public GameContext {
public:
    using Singleton<Main>::In;

    static constexpr std::string_view JSON_PATH = "data/game";
    static constexpr std::string_view TIME_LAST_GEMS_REWARDED = "timeLastGemsRewarded";
    /// Seconds before the rewarded-gems offer comes back.
    static constexpr int GEM_REWARD_AVAILABILITY_INTERVAL = 1200;

    Main();
    ~Main() override;

    // --- properties ---
    int HighScore() const override;
    /// Configuration and the live user data; valid once start-up has read them.
    GameData& Data() override;
    const GameData& Data() const override;
    /// Whether start-up has read the configuration (false before it, or when it failed).
    bool HasData() const override { return data != nullptr; }
    /// The location at Data().User().UnlockedLocation.
    const LocationInfo& UnlockedLocationInfo() const override;
    bool IsJustStarted() const override { return isJustStarted; }
    void SetIsJustStarted(bool value) override { isJustStarted = value; }
    bool IsNewLocation() const override { return isNewLocation; }
    void SetIsNewLocation(bool value) override { isNewLocation = value; }
    int LevelsSinceInterstitial() const override { return levelsSinceInterstitial; }
    void SetLevelsSinceInterstitial(int value) override { levelsSinceInterstitial = value; }
    // One-time flags of the user data: writing sets the flag and saves.
    bool IsBasicInstructionsSeen() const override;
    void SetIsBasicInstructionsSeen(bool value) override;
    bool IsPowerUpInstructionsSeen() const override;
    void SetIsPowerUpInstructionsSeen(bool value) override;
    bool IsRateCTASeen() const override;
    void SetIsRateCTASeen(bool value) override;
    bool IsMapPromptSeen() const override;
    void SetIsMapPromptSeen(bool value) override;
    bool IsShopPromptSeen() const override;
    /// Clears IsShopPromptNeeded first, then sets the flag and saves.
    void SetIsShopPromptSeen(bool value) override;
    bool IsShopPromptNeeded() const override { return isShopPromptNeeded; }
    bool IsIOS() const override { return isIOS; }

    /// The screen shown or being loaded (None before the first change), and the one going back
    /// returns to (None when there is none).
    SceneType CurrentScene() const override { return screens.Top(); }
    SceneType PreviousScene() const { return screens.Below(); }
    /// The way the player came, from the first screen to the shown one.
    const ScreenStack& Screens() const { return screens; }
    /// Full path of the user-data file (set during start-up).
    const std::string& DataUrl() const override { return dataUrl; }

    /// Start-up could not go on (the configuration is missing or malformed): the message, naming
    /// the file and what is wrong, that the application reports before it exits with a failure.
    /// Empty while all is well.
    const std::string& FatalError() const { return fatalError; }
    bool HasFatalError() const { return !fatalError.empty(); }

    // --- event handlers ---
    /// Opens `type` over the shown screen, or returns to it when the player came through it.
    void OnChangeScene(SceneType type, bool isFadedOut);
    /// Back to the screen that opened the shown one; nothing when there is none.
    void OnReturnToPreviousScene();
    void OnSplashCompleted();
    void OnNewHighScore(int value);
    void OnAddToTotalCount(int total, int matched);
    void OnAdjustGemCount(int count);
    /// A power-up's stock += count; saved; a stock at 0 or below asks for the shop prompt.
    void OnUpdatePowerUpCount(ShopItemType type, int count);
    // The same for one power-up each.
    void OnUpdateSlowSpeedCount(int count);
    void OnUpdateIncreaseSizeCount(int count);
    void OnUpdatePrecisionCount(int count);
    void OnToggleIsAudioOn();
    void OnOpenLink(const std::string& type);
    void OnChangeCurrentLocation(int current);

    // --- other operations ---
    /// Shows `type` in place of the shown screen, so that going back skips the one left.
    void ReplaceScene(SceneType type);
    /// Whether the shop may offer gems for a rewarded advert: never offered yet, or more than
    /// GEM_REWARD_AVAILABILITY_INTERVAL whole seconds since the last one.
    bool GetIsGemsRewardAvailable() override;
    /// Records now as the time of the last rewarded-gems advert.
    void SetGemsRewardViewed() override;
    /// Plays the sound of `type` at `pitch` times its rate (1 as recorded).
    void PlaySound(SoundType type, float pitch = 1.0f) override;
    /// Fades the sound of `type` out over `seconds` if it is what plays now.
    void FadeOutSound(SoundType type, float seconds) override;
    /// Stores a date-time in the settings store as the decimal text of its stored form.
    void writeTimestamp(const std::string& key, const DateTime& time);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void init();
    bool initData();
    void loadData();
    void onDataLoaded(std::shared_ptr<UserData> userData, bool isFirstLoad);
    void saveData();
    void leaveScene(SceneType shown);
    void loadScene(SceneType target);
    void onSceneUnloaded(bool isComplete);
    void onSceneLoaded(SceneType loaded, bool isComplete);
    void addListeners();
    void removeListeners();
    DateTime getNow() const;
    DateTime readTimestamp(const std::string& key, const DateTime& defaultValue) const;
    void updateLastGemRewardViewedTime();
    void fail(const std::string& message);

    EventCenter* eventCenter = nullptr;
    Subscriptions listeners;
    MainUI* mainUI = nullptr;
    AudioManager* audioManager = nullptr;
    SceneController* sceneController = nullptr;
    ScreenStack screens;
    std::unique_ptr<GameData> data;
    std::string dataUrl;
    bool isJustStarted = true;
    bool isNewLocation = false;
    bool isShopPromptNeeded = false;
    bool isIOS = false;
    int levelsSinceInterstitial = 0;
    std::string fatalError;
};

} // namespace vorlix
