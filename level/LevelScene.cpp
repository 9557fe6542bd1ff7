#include "level/LevelScene.hpp"

#include "ads/AdMobAdController.hpp"
#include "ads/AdScene.hpp"
#include "core/data/GameData.hpp"
#include "core/data/UserData.hpp"
#include "core/events/AdEvents.hpp"
#include "core/events/LevelEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/events/ShopEvents.hpp"
#include "core/main/GameContext.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "core/timer/Timer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Engine.hpp"
#include "gameplay/camera/TowerFraming.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "gameplay/tower/PowerUpEffects.hpp"
#include "level/LevelUI.hpp"
#include "level/replay/ChallengeMarker.hpp"
#include "level/replay/ReplayFiles.hpp"
#include "level/replay/ReplayWatch.hpp"
#include "level/replay/RunBackdrop.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>
#include <string>

namespace vorlix {

static_assert(EffectOf(ShopItemType::SLOW_SPEED).Seconds == LevelScene::SLOW_SPEED_DURATION);

namespace {
const char* boolText(bool value) { return value ? "True" : "False"; }
} // namespace

void LevelScene::Init() {
    VorlixScene::Init();
    if (!data) {
        Debug::LogWarning("LevelScene: no game data; the level cannot start");
        return;
    }
    userData = &data->User();
    timer = GetComponent<Timer>();
    blockManager = GetComponent<BlockManager>();
    levelUI = GetComponent<LevelUI>();
    towerFraming = GetComponent<TowerFraming>();
    if (!timer || !blockManager || !levelUI) {
        Debug::LogWarning("LevelScene: the level object needs a Timer, a BlockManager and a LevelUI");
        return;
    }
    levelUI->Init(*userData);
    currentBlockType = data->CurrentLocationInfo().blockType;
    int location = data->User().CurrentLocation;
    if (const ReplayWatch& watch = ReplayWatch::Of(GetEngine()); watch.IsWatching()) {
        isWatching = true;
        location = useLocation(watch.Record().location);
    } else if (watch.IsOffered()) {
        isChoosing = true;
        levelUI->ShowChallengeOffer(true, watch.Record().blocks);
    }
    recorder.Begin(VORLIX_VERSION, location);
    if (isWatching) {
        levelUI->ShowWatching(true);
        showRunBackdrop(location);
    }
    addListeners();
    initLevel();
    if (GameContext* main = GameContext::In(GetEngine())) main->PlaySound(SoundType::LEVEL_MUSIC);
}

void LevelScene::addListeners() {
    VorlixScene::addListeners();
    listeners.Add(LevelEvents::Of(*eventCenter).OnBlockFell, this, &LevelScene::OnBlockFell);
    listeners.Add(ProgressEvents::Of(*eventCenter).OnPostLevelUpdateCompleted, this,
                  &LevelScene::OnPostLevelUpdateCompleted);
    listeners.Add(AdEvents::Of(*eventCenter).OnAdOpened, this, &LevelScene::OnAdOpened);
    listeners.Add(AdEvents::Of(*eventCenter).OnRewardedAdCompleted, this, &LevelScene::OnRewardedAdCompleted);
    listeners.Add(AdEvents::Of(*eventCenter).OnUserEarnedReward, this, &LevelScene::OnUserEarnedReward);
    listeners.Add(AdEvents::Of(*eventCenter).OnAdClosed, this, &LevelScene::OnAdClosed);
}

void LevelScene::OnDestroy() {
    if (isPaused || watchSpeed != 1) GetEngine().SetTimeScale(1);
    isPaused = false;
    VorlixScene::OnDestroy();
}

void LevelScene::initLevel() {
    // Snapshots from before play, which OnPostLevelUpdateCompleted compares against. Going from
    // 120 to 135 gems shows 15 as added.
    startingGemCount = data->User().GemCount;
    startingUnlockedLocation = data->User().UnlockedLocation;
    levelUI->InitLevel();
    blockManager->Init(currentBlockType);
    isFirstTurn = true;
    isGameActive = true;
    toggleCameras(true);
    refreshPowerUps();
}

void LevelScene::Clicked() {
    // Paused, the card takes the taps; a key press (Space) that reaches the level does nothing.
    // During the beat after a miss a reflex tap does nothing either.
    // The offer of a shared run takes the first tap's place.
    if (!blockManager || isPaused || isEnding || isChoosing || watcherTouchesTower()) return;
    if (!isGameActive || isAwaitingUserInput) {
        CloseClicked();
    } else if (isFirstTurn) {
        note(ReplayAction::Start);
        blockManager->AddBlock();
        isFirstTurn = false;
    } else if (blockManager->IsBlockSliding()) {
        note(ReplayAction::Stop);
        // A miss ends the level inside StopBlock (OnBlockFell), before the label is updated.
        blockManager->StopBlock();
        noteStop();
        levelUI->UpdateCount(blockManager->Count());
    }
    // Otherwise the block that missed is still the manager's: stopping it again would end the
    // level a second time.
    refreshPowerUps();
}

bool LevelScene::canUsePowerUp(int stock) const {
    // A watched run spends nothing: its presses were allowed when it was recorded.
    return (stock >= 1 || isWatching) && isGameActive && !isFirstTurn && !isAwaitingUserInput && !isLeaving &&
           !isPaused && blockManager && blockManager->IsBlockSliding();
}

void LevelScene::refreshPowerUps() {
    if (!levelUI || !blockManager) return;
    // Stock aside: LevelUI disables a button without stock by itself.
    constexpr int ANY_STOCK = 1;
    const bool ready = canUsePowerUp(ANY_STOCK);
    for (const PowerUp& powerUp : POWER_UPS) {
        levelUI->SetPowerUpReady(powerUp.Type, ready && !isActing[IndexOf(powerUp.Type)]);
    }
}

std::string LevelScene::PowerUpRefusal(ShopItemType type) const {
    if (!userData || !IsPowerUp(type)) return "Only while a block slides";
    const PowerUp& powerUp = PowerUpOf(type);
    const int stock = userData->*powerUp.Stock;
    if (stock < 1) return "None left: get more in the shop";
    if (isActing[IndexOf(type)]) return std::string(powerUp.StillActing);
    if (!canUsePowerUp(stock)) return "Only while a block slides";
    return "";
}

void LevelScene::RefusedPowerUpClicked(ShopItemType type) {
    if (!levelUI) return;
    const std::string reason = PowerUpRefusal(type);
    if (!reason.empty()) levelUI->ShowPowerUpHint(reason);
}

void LevelScene::PowerUpClicked(ShopItemType type) {
    if (watcherTouchesTower()) return;
    // Watched, the press is taken as recorded: the countdown shown may end a frame off the slide.
    if (!userData || !IsPowerUp(type) || (isActing[IndexOf(type)] && !isWatching) ||
        !canUsePowerUp(userData->*PowerUpOf(type).Stock)) {
        return;
    }
    usePowerUp(type);
}

void LevelScene::usePowerUp(ShopItemType type) {
    const PowerUp& powerUp = PowerUpOf(type);
    const PowerUpEffect& effect = EffectOf(type);
    const size_t index = IndexOf(type);
    note(ReplayActionOf(type));
    if (effect.Seconds > 0) {
        isActing[index] = true;
        timer->StopCountDown(powerUpCountDowns[index]);
    }
    (blockManager->*effect.Use)();
    // One that acts at once has landed the sliding block.
    if (effect.Seconds == 0) noteStop();
    // An effect may make the block manager forget the matches so far (slow speed does): none of
    // those it reports from then on was reported at a first end.
    preContinueMatched = std::min(preContinueMatched, blockManager->MatchedCount());
    GameContext::In(GetEngine())->PlaySound(powerUp.Sound);
    if (!isWatching) {
        ShopEvents::Of(GetEngine()).TriggerUpdatePowerUpCount(type, -1);
        levelUI->UpdatePowerUpCount(type, GameContext::In(GetEngine())->Data().User().*powerUp.Stock);
    }
    if (effect.Seconds > 0) {
        levelUI->SetPowerUpActing(type, true);
        powerUpCountDowns[index] = timer->StartCountDown(
            effect.Seconds, [this, type] { onPowerUpEnded(type); },
            [this, type](int remaining) { levelUI->UpdatePowerUpCountdown(type, remaining + 1); });
    } else {
        // The count shows the landed block at once, not at the next tap.
        levelUI->UpdateCount(blockManager->Count());
    }
    refreshPowerUps();
}

void LevelScene::onPowerUpEnded(ShopItemType type) {
    // The block manager has ended the effect itself, at its step: the clock does not decide that.
    levelUI->SetPowerUpActing(type, false);
    isActing[IndexOf(type)] = false;
    refreshPowerUps();
}

void LevelScene::OnBlockFell() { finishLevel(); }

void LevelScene::finishLevel() {
    const int count = blockManager->Count();
    const int total = blockManager->MatchedCount();
    // The second end of a continued level reports what was built since the first: its blocks
    // and its matches.
    const int matched = total - preContinueMatched;
    const int reported = count - preContinueCount;
    recorder.NoteEnd(*blockManager);
    if (isWatching) {
        // Nothing is earned or saved: the results show the tower alone.
        isNewHighScore = false;
        OnPostLevelUpdateCompleted();
        return;
    }
    ReplayFiles::Keep(GetEngine(), recorder.Record());
    // Stored first: the raise below reaches playEndOfLevelSound before it returns.
    isNewHighScore = checkForNewHighScore(count);
    ProgressEvents::Of(GetEngine()).TriggerAddToTotalCount(reported, matched);
    preContinueCount = reported;
    preContinueMatched = total;
}

bool LevelScene::checkForNewHighScore(int count) {
    if (GameContext::In(GetEngine())->HighScore() >= count) return false;
    levelUI->UpdateHighScore("\u2022" + std::to_string(count));
    ProgressEvents::Of(GetEngine()).TriggerNewHighScore(count);
    return true;
}

void LevelScene::OnPostLevelUpdateCompleted() {
    const UserData& user = data->User();
    addedGems = user.GemCount - startingGemCount;
    isNewLocationUnlocked = startingUnlockedLocation < user.UnlockedLocation;
    // The progress is applied and saved already; what the player sees of it waits for the beat.
    // A watched run offers the continue exactly when its recording took one here.
    const bool offers = isWatching ? watchedContinueFollows()
                                   : AppEnvironment::Of(GetEngine()).GetCapabilities().AdvertsAvailable;
    if (isContinueLevelWithAdUsed || isNewLocationUnlocked || !offers) {
        isGameActive = false;
        blockManager->StopAll();
    } else {
        isAwaitingUserInput = true;
    }
    isEnding = true;
    StartRoutine(endBeat());
    refreshPowerUps();
}

Routine LevelScene::endBeat() {
    // The miss sounds and the view shakes, the block tumbling away past the tower.
    co_await WaitSeconds{REVEAL_DELAY};
    if (isGameActive) {
        revealTower(TowerCamera);
    } else {
        toggleCameras(false);
        revealTower(SceneryCamera);
    }
    co_await WaitSeconds{RESULTS_DELAY - REVEAL_DELAY};
    showResults();
}

void LevelScene::showResults() {
    isEnding = false;
    if (isWatching && !isAwaitingUserInput) {
        // The run is over: its results at the game's own pace.
        setWatchSpeed(1);
        levelUI->ShowWatching(false);
    }
    isShowingResults = true;
    levelUI->ShowPostLevelInfo(addedGems, data->User().TotalCount, isNewLocationUnlocked);
    if (isNewHighScore) levelUI->ShowNewBest();
    playEndOfLevelSound();
    if (challengeBlocks > 0) {
        // The verdict says it now; the glass would stand over the results.
        levelUI->ShowChallengeTarget(0);
        levelUI->ShowChallengeVerdict(true, challengeBlocks, blockManager->Count());
        if (auto* marker = GetComponent<ChallengeMarker>()) marker->SetTarget(0);
    }
    if (isAwaitingUserInput) levelUI->ShowContinueLevelWithAdUI();
    refreshPowerUps();
}

void LevelScene::revealTower(Camera* camera) {
    if (!camera || !towerFraming || !blockManager) return;
    LevelUI* ui = levelUI;
    towerFraming->Reveal(*camera, blockManager->TowerBounds(), [ui] { return ui->TowerArea(); });
}

void LevelScene::playEndOfLevelSound() {
    Debug::Log(std::string("playEndOfLevelSound, isNewLocationUnlocked = ") + boolText(isNewLocationUnlocked) +
               ", isNewHighScore = " + boolText(isNewHighScore));
    if (isNewLocationUnlocked) {
        GameContext::In(GetEngine())->PlaySound(SoundType::NEW_LOCATION_UNLOCKED);
    } else if (isNewHighScore) {
        GameContext::In(GetEngine())->PlaySound(SoundType::NEW_HIGH_SCORE);
    }
}

void LevelScene::toggleCameras(bool isTower) {
    if (TowerCamera) TowerCamera->gameObject().SetActive(isTower);
    if (SceneryCamera) {
        SceneryCamera->gameObject().SetActive(!isTower);
        // It takes over the view of play, and draws back from there to show the whole tower.
        if (!isTower && TowerCamera) TowerFraming::CopyView(*TowerCamera, *SceneryCamera);
    }
}

void LevelScene::ContinueLevelWithAdClicked() {
    // Only while the offer waits for the player, which it does once per level at most.
    if (!isAwaitingUserInput || isLeaving || !timer || watcherTouchesTower()) return;
    isContinueLevelWithAdUsed = true;
    isAwaitingUserInput = false;
    if (isWatching) {
        // The recorded continue, without its advert.
        continueLevel();
        return;
    }
    isWaitingForAd = true;
    // The loading card stands alone over the dimmed level.
    levelUI->HideContinueWithAdUI();
    levelUI->SetResultsShown(false);
    if (GameObject* ad = ContinueAd.Get()) ad->SetActive(true);
    adLoadTimeout = timer->StartCountDown(AdScene::AD_LOAD_TIMEOUT, [this] { onAdLoadTimeout(); });
    refreshPowerUps();
}

void LevelScene::onAdLoadTimeout() {
    isWaitingForAd = false;
    AdEvents::Of(GetEngine()).TriggerAdError();
    // Given up: an advert that turns up later must not open over a level that stopped waiting.
    discardContinueAdvert();
    if (GameObject* ad = ContinueAd.Get()) ad->SetActive(false);
    levelUI->HideContinueWithAdUI();
    levelUI->SetResultsShown(true);
}

void LevelScene::discardContinueAdvert() {
    if (GameObject* ad = ContinueAd.Get()) AdMobAdController::DiscardPlacements(*ad);
}

void LevelScene::OnAdOpened() {
    if (!isWaitingForAd || isLeaving) return;
    isWaitingForAd = false;
    isAdOpened = true;
    timer->StopCountDown(adLoadTimeout);
    if (GameObject* icon = LoadingIcon.Get()) icon->SetActive(false);
    levelUI->HideContinueWithAdUI();
    GameContext::In(GetEngine())
        ->FadeOutSound(SoundType::LEVEL_MUSIC,
                       AdScene::ADVERT_MUSIC_FADE); // the advert brings its own sound
}

void LevelScene::OnUserEarnedReward(const std::string&, double amount) {
    if (isLeaving) return;
    // Just noted here, for OnAdClosed to decide on; an amount of 0 counts as no reward.
    isRewarded = amount > 0;
}

void LevelScene::OnAdClosed(AdType) {
    if (!isAdOpened || isLeaving) return;
    isAdOpened = false;
    if (isRewarded) {
        continueLevel();
        return;
    }
    // The reward may still be on its way: look again one second later.
    timer->StartCountDown(1, [this] {
        // No handle is kept, so leave cannot stop this countdown; both calls below check isLeaving
        // instead.
        if (isRewarded) {
            continueLevel();
        } else {
            gotoInterstitialOrTitle();
        }
    });
}

void LevelScene::OnRewardedAdCompleted(bool rewarded) {
    // Open, the advert only reports the player leaving the app through it; its close decides.
    if (!isWaitingForAd || isLeaving) return;
    if (rewarded) {
        continueLevel();
    } else {
        gotoInterstitialOrTitle();
    }
}

void LevelScene::OnAdError() { continueLevel(); }

void LevelScene::continueLevel() {
    if (isLeaving) return;
    isWaitingForAd = false;
    isAdOpened = false;
    timer->StopCountDown(adLoadTimeout);
    isShowingResults = false;
    note(ReplayAction::Continue);
    levelUI->Restart();
    if (challengeBlocks > 0) {
        levelUI->ShowChallengeVerdict(false);
        levelUI->ShowChallengeTarget(challengeBlocks);
        if (auto* marker = GetComponent<ChallengeMarker>()) marker->SetTarget(challengeBlocks);
    }
    GameContext::In(GetEngine())->PlaySound(SoundType::LEVEL_MUSIC);
    if (GameObject* ad = ContinueAd.Get()) ad->SetActive(false);
    // Back to the view of play while the large 3-2-1 counts down.
    if (towerFraming) towerFraming->Return();
    levelUI->SetContinueCountdownActive(true);
    continueCountDown = timer->StartCountDown(
        CONTINUE_COUNTDOWN, [this] { onContinueCountdownCompleted(); },
        [this](int remaining) { onContinueCountdownTick(remaining); });
    refreshPowerUps();
}

// 2 shows as 3 and 0 as 1, which gives the 3-2-1.
void LevelScene::onContinueCountdownTick(int remaining) { levelUI->UpdateContinueCountdown(remaining + 1); }

void LevelScene::onContinueCountdownCompleted() {
    levelUI->SetContinueCountdownActive(false);
    blockManager->Restart();
    refreshPowerUps();
}

void LevelScene::CloseClicked() {
    if (isNewLocationUnlocked) {
        incrementLevelAndGotoTitle();
    } else {
        gotoInterstitialOrTitle();
    }
}

void LevelScene::NewLocationBackgroundClicked() { incrementLevelAndGotoTitle(); }

void LevelScene::PauseClicked() {
    if (!blockManager || isPaused || isLeaving || isEnding || !isGameActive || isAwaitingUserInput ||
        isShowingResults || isWaitingForAd || isAdOpened) {
        return;
    }
    setPaused(true);
}

void LevelScene::ResumeClicked() {
    if (isPaused) setPaused(false);
}

void LevelScene::LeaveClicked() {
    if (!isPaused) return;
    // A level left this way is not counted: the player is told so once before it goes.
    if (!isLeaveAsked) {
        isLeaveAsked = true;
        levelUI->AskToLeave(true);
        return;
    }
    setPaused(false);
    CloseClicked();
}

void LevelScene::setPaused(bool paused) {
    isPaused = paused;
    isLeaveAsked = false;
    GetEngine().SetTimeScale(paused ? 0.0f : static_cast<float>(watchSpeed));
    levelUI->AskToLeave(false);
    levelUI->ShowPause(paused);
    refreshPowerUps();
}

void LevelScene::incrementLevelAndGotoTitle() {
    if (isLeaving) return;
    GameContext* main = GameContext::In(GetEngine());
    ProgressEvents::Of(GetEngine()).TriggerChangeCurrentLocation(main->Data().User().UnlockedLocation);
    main->SetIsNewLocation(true);
    leave(SceneType::Title);
}

void LevelScene::gotoInterstitialOrTitle() {
    if (isLeaving) return;
    GameContext* main = GameContext::In(GetEngine());
    const int levels = main->LevelsSinceInterstitial();
    if (isContinueLevelWithAdUsed || isWatching) {
        leave(SceneType::Title);
    } else if (levels < GameContext::INTERSTITIAL_INTERVAL ||
               !AppEnvironment::Of(GetEngine()).GetCapabilities().AdvertsAvailable) {
        main->SetLevelsSinceInterstitial(levels + 1);
        leave(SceneType::Title);
    } else {
        main->SetLevelsSinceInterstitial(0);
        leave(SceneType::Interstitial);
    }
}

void LevelScene::PlayWatched(ReplayAction action) {
    if (!isWatching) return;
    isActingWatched = true;
    switch (action) {
    case ReplayAction::Start:
    case ReplayAction::Stop: Clicked(); break;
    case ReplayAction::Continue: ContinueLevelWithAdClicked(); break;
    default:
        // The power-ups' presses.
        if (const auto type = PowerUpOfAction(action)) PowerUpClicked(*type);
        break;
    }
    isActingWatched = false;
}

void LevelScene::WatchFasterClicked() {
    if (isWatching) setWatchSpeed(watchSpeed == 1 ? 2 : 1);
}

void LevelScene::WatchSkipClicked() {
    if (isWatching) setWatchSpeed(SKIP_SPEED);
}

int LevelScene::useLocation(int index) {
    // Its blocks; a location this game does not have leaves the current one.
    if (index < 0 || static_cast<std::size_t>(index) >= data->Locations().size()) return data->User().CurrentLocation;
    currentBlockType = data->Locations()[static_cast<std::size_t>(index)].blockType;
    return index;
}

void LevelScene::WatchChosen() {
    if (!isChoosing) return;
    isChoosing = false;
    ReplayWatch& watch = ReplayWatch::Of(GetEngine());
    watch.Accept();
    isWatching = true;
    recorder.Begin(VORLIX_VERSION, useLocation(watch.Record().location));
    showRunBackdrop(recorder.Record().location);
    // No block moves yet: the tower is built again of the run's blocks.
    initLevel();
    levelUI->ShowChallengeOffer(false);
    levelUI->ShowWatching(true);
}

void LevelScene::BeatItChosen() {
    if (!isChoosing) return;
    isChoosing = false;
    ReplayWatch& watch = ReplayWatch::Of(GetEngine());
    challengeBlocks = watch.Record().blocks;
    const int wanted = watch.Record().location;
    watch.End();
    const int location = useLocation(wanted >= 0 && wanted <= userData->UnlockedLocation ? wanted : 0);
    recorder.Begin(VORLIX_VERSION, location);
    showRunBackdrop(location);
    initLevel();
    levelUI->ShowChallengeOffer(false);
    levelUI->ShowChallengeTarget(challengeBlocks);
    if (auto* marker = GetComponent<ChallengeMarker>()) marker->SetTarget(challengeBlocks);
}

void LevelScene::setWatchSpeed(int factor) {
    watchSpeed = factor;
    if (!isPaused) GetEngine().SetTimeScale(static_cast<float>(factor));
    levelUI->SetWatchSpeed(factor);
}

bool LevelScene::watcherTouchesTower() const {
    // While the watched run goes on, only its own actions build; once over, a tap leaves.
    return isWatching && !isActingWatched && isGameActive && !isAwaitingUserInput;
}

void LevelScene::note(ReplayAction action) {
    if (blockManager) recorder.Note(action, *blockManager);
}

void LevelScene::noteStop() {
    if (blockManager) recorder.NoteStop(*blockManager);
}

bool LevelScene::watchedContinueFollows() const {
    const ReplayWatch& watch = ReplayWatch::Of(GetEngine());
    if (!watch.IsWatching()) return false;
    const auto& events = watch.Record().events;
    const std::size_t done = recorder.Record().events.size();
    return done < events.size() && events[done].action == ReplayAction::Continue;
}

void LevelScene::showRunBackdrop(int location) {
    if (location == data->User().CurrentLocation) return;
    RunBackdrop::Show(GetEngine(), *data, location, GetComponent<SubSceneUI>());
    isShowingRunBackdrop = true;
}

void LevelScene::leave(SceneType scene) {
    isLeaving = true;
    if (isShowingRunBackdrop) RunBackdrop::Restore(GetEngine(), *data);
    if (isWatching) ReplayWatch::Of(GetEngine()).End();
    // The sub-scene goes at the next frame; until then nothing may fire or open over the next screen.
    if (timer) {
        for (Timer::CountDownHandle countDown : {adLoadTimeout, continueCountDown}) timer->StopCountDown(countDown);
        for (Timer::CountDownHandle countDown : powerUpCountDowns) timer->StopCountDown(countDown);
    }
    if (isWaitingForAd) discardContinueAdvert();
    refreshPowerUps();
    GotoScene(scene, false);
}

} // namespace vorlix
