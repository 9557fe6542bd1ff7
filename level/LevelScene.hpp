#pragma once

#include "core/data/PowerUps.hpp"
#include "core/scenes/VorlixScene.hpp"
#include "core/timer/Timer.hpp"
#include "core/types/AdType.hpp"
#include "engine/scene/Object.hpp"
#include "level/replay/ReplayRecorder.hpp"

#include <array>
#include <string>

namespace vorlix {

class BlockManager;
class Camera;
class LevelUI;
class TowerFraming;
class UserData;

/// The level screen: runs one level from the first tap to leaving it. Turns taps into block
/// manager actions, spends power-ups, ends the level when a block falls (high score, running
/// total and gems through the game controller), offers one continue after a rewarded advert,
/// and leaves for the title or an interstitial advert. A fresh one exists for every level.
class LevelScene : public VorlixScene {
public:
    /// Seconds the slow-speed power-up lasts (its effect in PowerUpEffects.hpp is held to it).
    static constexpr int SLOW_SPEED_DURATION = 5;
    /// Seconds between the end of the rewarded advert and the restart of play.
    static constexpr int CONTINUE_COUNTDOWN = 3;
    /// The beat after a miss: the view shakes, then draws back to the whole tower from
    /// REVEAL_DELAY on, and the results and the offer are there from RESULTS_DELAY (seconds
    /// after the miss). Until then taps do nothing: a reflex tap must not leave the level.
    static constexpr float REVEAL_DELAY = 0.4f;
    static constexpr float RESULTS_DELAY = 0.8f;

    /// Holds the continue advert's placement; inactive until the player accepts the offer.
    /// The advert closing may destroy what it holds, so it is watched.
    Ref<GameObject> ContinueAd;
    /// Shown while the continue advert loads; hidden when it opens.
    Ref<GameObject> LoadingIcon;
    Camera* TowerCamera = nullptr;
    /// Takes over the view of play when the level is over and draws back to the whole tower.
    Camera* SceneryCamera = nullptr;

    void Init() override;

    /// One tap: starts the first block, stops the moving one, or leaves the level. While no
    /// block slides (waiting for the continue advert, the continue countdown) it does nothing.
    void Clicked();
    /// Power-ups act on the sliding block only, one unit of stock each; pressed at any other
    /// moment (or again while one that lasts still acts) they are refused and their buttons
    /// show disabled.
    void PowerUpClicked(ShopItemType type);
    void SlowSpeedClicked() { PowerUpClicked(ShopItemType::SLOW_SPEED); }
    void IncreaseSizeClicked() { PowerUpClicked(ShopItemType::INCREASE_SIZE); }
    void PrecisionClicked() { PowerUpClicked(ShopItemType::PRECISION); }
    /// Why a power-up cannot act now ("" when it can): told to the player when a refused
    /// button is pressed.
    std::string PowerUpRefusal(ShopItemType type) const;
    /// A press of a refused power-up button: the HUD says why.
    void RefusedPowerUpClicked(ShopItemType type);
    /// Takes the continue offer; refused once it has been taken.
    void ContinueLevelWithAdClicked();
    /// Leaves the level (the next control, a tap once it has ended, the pause card's leave);
    /// while the continue advert loads this also gives it up.
    void CloseClicked();
    void NewLocationBackgroundClicked();

    /// The close control, the back key and losing the focus during play: the game stands still
    /// under a pause card (nothing slides, falls or counts down) until the player resumes or
    /// leaves. Refused once the level has ended and while an advert is on its way.
    void PauseClicked();
    /// Play goes on from exactly where it stood.
    void ResumeClicked();
    /// Leaving the paused level asks once that the tower will not count; the second press leaves
    /// by the same rules as CloseClicked.
    void LeaveClicked();
    bool IsPaused() const { return isPaused; }
    /// The beat after a miss runs: the results are not yet there.
    bool IsEnding() const { return isEnding; }

    /// A watched run (ReplayWatch) plays here: nothing is spent, earned or saved.
    bool IsWatching() const { return isWatching; }
    BlockManager* Blocks() const { return blockManager; }
    bool AwaitsFirstTap() const { return isGameActive && isFirstTurn && !isPaused; }
    bool OffersContinue() const { return isAwaitingUserInput && isShowingResults; }
    bool ShowsResults() const { return isShowingResults; }
    /// One action of the watched run (ReplayPlayer): while a run is watched, the level's own
    /// taps and power-up buttons do not act on the tower; a tap once it is over still leaves.
    void PlayWatched(ReplayAction action);
    /// Watching: double the recorded pace or back; skip plays the rest at once (SKIP_SPEED).
    void WatchFasterClicked();
    void WatchSkipClicked();
    /// A shared run offered (ReplayWatch::Offer): watch it, or play a level to beat it, at its
    /// location when the player has that unlocked, else at the first.
    void WatchChosen();
    void BeatItChosen();
    bool IsChoosing() const { return isChoosing; }
    /// The blocks of the run being beaten; 0 in a level without a challenge.
    int ChallengeBlocks() const { return challengeBlocks; }
    const GameData* Data() const { return data; }
    static constexpr int SKIP_SPEED = 16;
    /// What the player has done in this level so far.
    const ReplayRecorder& Recorder() const { return recorder; }

    // Event bus handlers.
    void OnBlockFell();
    void OnPostLevelUpdateCompleted();
    void OnAdOpened();
    void OnUserEarnedReward(const std::string& type, double amount);
    void OnAdClosed(AdType type);
    /// A failure before the advert opened leaves the level; once it has opened (the player may
    /// only have left the app through it), its close decides.
    void OnRewardedAdCompleted(bool isRewarded);
    /// Resumes the level; not subscribed to the bus.
    void OnAdError();

protected:
    void addListeners() override;
    /// Time runs again whatever way the level goes.
    void OnDestroy() override;

private:
    void initLevel();
    void finishLevel();
    bool checkForNewHighScore(int count);
    void playEndOfLevelSound();
    void usePowerUp(ShopItemType type);
    void onPowerUpEnded(ShopItemType type);
    void toggleCameras(bool isTower);
    void revealTower(Camera* camera);
    Routine endBeat();
    void showResults();
    void setPaused(bool paused);
    void refreshPowerUps();
    bool canUsePowerUp(int stock) const;
    void onAdLoadTimeout();
    void discardContinueAdvert();
    void continueLevel();
    void onContinueCountdownTick(int remaining);
    void onContinueCountdownCompleted();
    void incrementLevelAndGotoTitle();
    void gotoInterstitialOrTitle();
    void leave(SceneType scene);
    void note(ReplayAction action);
    void noteStop();
    bool watchedContinueFollows() const;
    bool watcherTouchesTower() const;
    void setWatchSpeed(int factor);
    int useLocation(int index);
    /// A shared run's level at another location than the player's: that location's look.
    void showRunBackdrop(int location);

    LevelUI* levelUI = nullptr;
    BlockManager* blockManager = nullptr;
    TowerFraming* towerFraming = nullptr;
    Timer* timer = nullptr;
    UserData* userData = nullptr;
    std::string currentBlockType = "stone-block01";
    bool isGameActive = false;
    bool isAwaitingUserInput = false;
    bool isFirstTurn = false;
    bool isNewLocationUnlocked = false;
    bool isNewHighScore = false;
    bool isContinueLevelWithAdUsed = false;
    // The power-ups that last and act now, one per row of POWER_UPS.
    std::array<bool, POWER_UP_COUNT> isActing{};
    bool isRewarded = false;
    // The continue advert: asked for and not yet opened, then on screen until its close is judged.
    bool isWaitingForAd = false;
    bool isAdOpened = false;
    // The results are on screen: from the end of the level until a continue takes them away.
    bool isShowingResults = false;
    bool isPaused = false;
    bool isLeaveAsked = false;
    // From the miss until the results show.
    bool isEnding = false;
    int addedGems = 0;
    int startingGemCount = 0;
    int startingUnlockedLocation = 0;
    int preContinueCount = 0;
    // Matches reported at the first end, so that the second reports only those made since.
    int preContinueMatched = 0;
    // Set once the level has asked for another screen: the sub-scene is on its way out, and a
    // second tap or advert callback in the meantime must not count the level twice.
    bool isLeaving = false;
    bool isWatching = false;
    bool isActingWatched = false;
    int watchSpeed = 1;
    bool isChoosing = false;
    int challengeBlocks = 0;
    bool isShowingRunBackdrop = false;
    ReplayRecorder recorder;
    // One handle per countdown: stopping one never reaches another.
    Timer::CountDownHandle adLoadTimeout;
    std::array<Timer::CountDownHandle, POWER_UP_COUNT> powerUpCountDowns{};
    Timer::CountDownHandle continueCountDown;
};

} // namespace vorlix
