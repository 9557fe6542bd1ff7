#pragma once

#include "core/data/PowerUps.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/RectTransform.hpp"
#include "gameplay/tower/BlockManager.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Button;
class Graphic;
class Image;
class Text;
class UserData;

/// The level's heads-up display: block count, high score, power-up stock and buttons, the
/// countdown label, the results, the unlocked-location panel and the continue offer. It keeps
/// no game state; LevelScene tells it what to show. Every field is filled by the scene setup;
/// a missing one is skipped.
class LevelUI : public Component {
public:
    /// Appended to a location's foreground picture path to name its thumbnail.
    static constexpr std::string_view THUMBNAIL_SUFFIX = "-thumbnail";

    Text* BlockCount = nullptr;
    Text* HighScore = nullptr;
    /// Each power-up's stock and its button, one per row of POWER_UPS.
    std::array<Text*, POWER_UP_COUNT> PowerUpCounts{};
    std::array<Button*, POWER_UP_COUNT> PowerUpButtons{};
    /// The seconds of slow speed, inside the ring on its button (in place of the button's icon);
    /// its object (the ring) is shown only while slow speed runs, and goes with the button when
    /// the level ends.
    Text* TimerCountdown = nullptr;
    /// The ring's parts, clockwise from the top: the lit ones are the time left.
    std::vector<Image*> SlowSpeedRing;
    GameObject* AddedGemCountHolder = nullptr;
    Text* AddedGemCount = nullptr;
    GameObject* TotalCountHolder = nullptr;
    Text* TotalCount = nullptr;
    /// Only ever hidden, with the other post-level panels.
    GameObject* UnlockedLocationHolder = nullptr;
    GameObject* CloseButton = nullptr;
    GameObject* NextButton = nullptr;
    /// Shown in place of the power-ups while a recorded run is watched; the label of its pace control.
    GameObject* WatchControls = nullptr;
    Text* WatchSpeedLabel = nullptr;
    /// A shared run: the card offering to watch or beat it (and its line), the height to beat
    /// during play, and the verdict with the results.
    GameObject* ChallengeOffer = nullptr;
    Text* ChallengeOfferText = nullptr;
    Text* ChallengeTarget = nullptr;
    Text* ChallengeVerdict = nullptr;
    GameObject* UnlockedLocationUI = nullptr;
    Image* UnlockedLocationThumbnail = nullptr;
    GameObject* ContinueLevelWithAdUI = nullptr;
    /// The large centred number of the continue countdown (3, 2, 1); its object is shown only
    /// while that countdown runs.
    Text* ContinueCountdown = nullptr;
    /// The celebration of a new high score, shown with the results.
    GameObject* NewBestUI = nullptr;
    /// The name of the newly unlocked location, on its panel.
    Text* UnlockedLocationName = nullptr;
    /// The pause card over the dimmed level.
    GameObject* PauseUI = nullptr;
    /// On the pause card: its heading, the question asked in its place before leaving, and the
    /// leave control's label.
    GameObject* PauseHeading = nullptr;
    Text* LeaveQuestion = nullptr;
    Text* LeaveLabel = nullptr;
    /// Why a refused power-up cannot act, shown for a moment (PowerUpHintUI) above the power-ups.
    GameObject* PowerUpHintUI = nullptr;
    Text* PowerUpHint = nullptr;
    /// The cheer of a match, placed over the top of the tower: a word and, from the second
    /// match in a row, the streak ("×3").
    GameObject* StopCheer = nullptr;
    Text* PerfectWord = nullptr;
    Text* StreakCount = nullptr;
    /// Name of the child of each power-up button that takes the presses while it is refused.
    static constexpr const char* REFUSED_NAME = "Refused";
    /// Type size of the streak at its second match, and what each further match adds (to the
    /// eighth).
    static constexpr float STREAK_SIZE = 84;
    static constexpr float STREAK_GROWTH = 12;
    /// Reference units between the top face of the tower and the middle of the cheer, clear of
    /// the next block sliding over the top.
    static constexpr float CHEER_LIFT = 260;

    /// Animator states the setup may give the HUD's parts: a countdown number that changes,
    /// and a panel that appears.
    static constexpr const char* TICK_STATE = "Tick";
    static constexpr const char* SHOW_STATE = "Show";

    /// Prepares the HUD for a new level from the player's record.
    void Init(const UserData& userData);
    /// Count 0 and the post-level panels hidden.
    void InitLevel();
    void UpdateCount(int number);
    /// Shows `value` as it stands (LevelScene adds the mark of a new high score).
    void UpdateHighScore(const std::string& value);
    Text* CountOf(ShopItemType type) const { return IsPowerUp(type) ? PowerUpCounts[IndexOf(type)] : nullptr; }
    Button* ButtonOf(ShopItemType type) const { return IsPowerUp(type) ? PowerUpButtons[IndexOf(type)] : nullptr; }
    /// Shows the stock; the button is interactable when the stock is not 0 and the level says
    /// the power-up can act now (SetPowerUpReady).
    void UpdatePowerUpCount(ShopItemType type, int value);
    void UpdateSlowSpeedCount(int value) { UpdatePowerUpCount(ShopItemType::SLOW_SPEED, value); }
    void UpdateIncreaseSizeCount(int value) { UpdatePowerUpCount(ShopItemType::INCREASE_SIZE, value); }
    void UpdatePrecisionCount(int value) { UpdatePowerUpCount(ShopItemType::PRECISION, value); }
    /// Whether the power-up could act on the level now, stock aside; if not it shows disabled.
    void SetPowerUpReady(ShopItemType type, bool isReady);
    /// A watched run: its controls instead of the power-ups (which the run presses itself).
    void ShowWatching(bool watching);
    /// The pace control offers the other pace: "×2" at the recorded pace, "×1" at double.
    void SetWatchSpeed(int factor);
    /// The offer of a shared run of `blocks` blocks: watch it or beat it; hidden with false.
    void ShowChallengeOffer(bool shown, int blocks = 0);
    /// During play, the blocks to beat ("TO BEAT 12"); 0 hides it.
    void ShowChallengeTarget(int blocks);
    /// With the results: "YOU BEAT 12!" or how many more it would have taken.
    void ShowChallengeVerdict(bool shown, int blocks = 0, int count = 0);
    /// Shows or hides the countdown label and its ring.
    void SetSlowSpeedActive(bool isActive);
    void UpdateTimerCountdown(int value);
    /// The same for the power-up whose button holds the ring; nothing for another.
    void SetPowerUpActing(ShopItemType type, bool isActing);
    void UpdatePowerUpCountdown(ShopItemType type, int value);
    /// The results: gems earned ("0" or "+N"), the running total, the next control instead of
    /// close, and the newly unlocked location when there is one. The power-up buttons go: the
    /// tower the player built is shown instead.
    void ShowPostLevelInfo(int addedGems, int totalBlocks, bool isLocationUnlocked);
    /// Shows or hides the two results panels (hidden while the continue advert loads, so that
    /// the loading card stands alone).
    void SetResultsShown(bool isShown);
    /// "New best!" with the results.
    void ShowNewBest();
    /// Shows or hides the large continue countdown; each new value gives it a beat.
    void SetContinueCountdownActive(bool isActive);
    void UpdateContinueCountdown(int value);
    void ShowPause(bool isShown);
    /// On the pause card: the question before leaving, or the card as it was.
    void AskToLeave(bool isAsked);
    void ShowPowerUpHint(const std::string& reason);
    /// The answer of the HUD to a stop: a match cheers over the top of the tower, with the
    /// streak from the second one; a cut or a miss ends the streak.
    void ShowStop(const BlockManager::StopOutcome& outcome);
    /// The part of the screen (fractions of its width and height from the lower left) that no
    /// shown panel of the HUD covers around the centre line: where the finished tower can be
    /// seen whole.
    Rect TowerArea() const;
    void ShowContinueLevelWithAdUI();
    void HideContinueWithAdUI();
    /// Back to play after a continue: close control and power-ups shown, next control and
    /// panels hidden.
    void Restart();

protected:
    /// Drains the slow-speed ring; idle otherwise.
    void Update() override;

private:
    struct PowerUpButton {
        int stock = 0;
        // Until the level says otherwise, the stock alone decides.
        bool ready = true;
        // Its face, icon and badge in the screen's colours, and the catcher of refused presses.
        std::vector<std::pair<Graphic*, Color>> looks{};
        Image* face = nullptr;
        GameObject* refused = nullptr;
        GameObject* icon = nullptr;
    };
    void refreshButton(size_t index);
    void takeLooks(size_t index);
    // The row whose button holds the ring; POWER_UP_COUNT when none does.
    size_t ringRow() const;
    void paintRing();
    void showHidePostGameStats(bool isVisible);
    void hidePostLevelUI();
    void showUnlockedLocationUI();
    void setPowerUpsShown(bool isShown);
    void initLevel();

    std::array<PowerUpButton, POWER_UP_COUNT> powerUps{};
    std::string leaveLabel;
    // The slow-speed ring: its whole length and what is left, in seconds, and the floor it
    // drains to before the next tick.
    float ringTotal = 0;
    float ringLeft = 0;
    float ringFloor = 0;
};

} // namespace vorlix
