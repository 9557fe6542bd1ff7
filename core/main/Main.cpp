/*
 * Turns bus events into changes of screen and progress. Start subscribes, fetches the neighbouring
 * components, reads the configuration and asks for the user record; when that arrives,
 * onDataLoaded raises the first scene change, which comes back in through OnChangeScene. A screen
 * change alters the `screens` stack at once, then unloads the old screen and loads the top of the
 * stack from callbacks, which read the top again so that the latest request wins. Progress
 * handlers change the one GameData first and then call saveData. They need the user record, so
 * they may run only after onDataLoaded.
 */
#include "core/main/Main.hpp"

#include "core/audio/AudioManager.hpp"
#include "core/data/BlockTemplatePath.hpp"
#include "core/data/DataIOController.hpp"
#include "core/data/GameData.hpp"
#include "core/data/GameJSON.hpp"
#include "core/data/LocationInfo.hpp"
#include "core/data/PowerUps.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/events/SettingsEvents.hpp"
#include "core/events/ShopEvents.hpp"
#include "core/events/SplashEvents.hpp"
#include "core/main/SceneController.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/scenes/VorlixScene.hpp"
#include "core/theme/MainUI.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/DateTime.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/SettingsStore.hpp"
#include "platform/system/Timestamp.hpp"
#include "platform/system/UrlOpener.hpp"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>
#include <variant>

namespace vorlix {

// ---------------------------------------------------------------- properties

GameContext* GameContext::In(Engine& engine) { return Main::In(engine); }

int Main::HighScore() const { return Data().User().HighScore; }

// Constructor and destructor are defined here because the header only declares GameData, and the
// unique_ptr that owns it needs the full type to delete it.
Main::Main() = default;
Main::~Main() = default;

GameData& Main::Data() {
    // The assert is gone in builds with NDEBUG, so callers that may run early ask HasData() first.
    // HasData() turns true in initData, before onDataLoaded hands over the user record.
    assert(data && "Main::Data() before start-up has read the configuration");
    return *data;
}

const GameData& Main::Data() const {
    assert(data && "Main::Data() before start-up has read the configuration");
    return *data;
}

const LocationInfo& Main::UnlockedLocationInfo() const {
    // A negative index would become a very large one in this cast.
    return Data().Locations().at(static_cast<std::size_t>(Data().User().UnlockedLocation));
}

bool Main::IsBasicInstructionsSeen() const { return Data().User().IsBasicInstructionsSeen; }
void Main::SetIsBasicInstructionsSeen(bool value) {
    Data().User().IsBasicInstructionsSeen = value;
    saveData();
}

bool Main::IsPowerUpInstructionsSeen() const { return Data().User().IsPowerUpInstructionsSeen; }
void Main::SetIsPowerUpInstructionsSeen(bool value) {
    Data().User().IsPowerUpInstructionsSeen = value;
    saveData();
}

bool Main::IsRateCTASeen() const { return Data().User().IsRateCTASeen; }
void Main::SetIsRateCTASeen(bool value) {
    Data().User().IsRateCTASeen = value;
    saveData();
}

bool Main::IsMapPromptSeen() const { return Data().User().IsMapPromptSeen; }
void Main::SetIsMapPromptSeen(bool value) {
    Data().User().IsMapPromptSeen = value;
    saveData();
}

bool Main::IsShopPromptSeen() const { return Data().User().IsShopPromptSeen; }
void Main::SetIsShopPromptSeen(bool value) {
    // This flag lives only in memory, not in the user data, and is cleared whatever `value` is,
    // even false.
    isShopPromptNeeded = false;
    Data().User().IsShopPromptSeen = value;
    saveData();
}

// ---------------------------------------------------------------- start-up

void Main::Start() {
    // Subscribed first, so that the first scene change below reaches Main itself.
    addListeners();
    // Must come before loadData: the first scene change needs sceneController, and without it
    // loadScene returns with nothing shown.
    init();
    // On failure no scene change is raised: `data` stays null, the stack stays empty and
    // FatalError() holds the message.
    if (!initData()) return;
    loadData();
}

// Takes the handlers off the bus when the object is destroyed, rather than waiting for the end of
// `listeners` itself.
void Main::OnDestroy() { removeListeners(); }

void Main::init() {
    isIOS = AppEnvironment::Of(GetEngine()).IsIOS();
    Debug::Log(std::string("Main/init: isIOS = ") + (isIOS ? "True" : "False"));
    // Main does not own these three neighbours and each may be null, so every use tests the
    // pointer first.
    mainUI = GetComponent<MainUI>();
    sceneController = GetComponent<SceneController>();
    audioManager = GetComponent<AudioManager>();
    if (!mainUI) Debug::Log("Main/init: no MainUI beside Main; the backdrop stays as it is");
    if (!sceneController) Debug::Log("Main/init: no SceneController beside Main; screens cannot change");
    if (!audioManager) Debug::Log("Main/init: no AudioManager beside Main; the game stays silent");
    levelsSinceInterstitial = INTERSTITIAL_INTERVAL;
}

bool Main::initData() {
    const Engine& engine = GetEngine();
    // A screen whose root object is not found by its name would never start, silently.
    if (std::string mismatches = ScreenRegistry::Mismatches(engine); !mismatches.empty()) {
        fail(mismatches);
        return false;
    }
    // A location whose blocks do not exist would leave its level without a tower.
    GameJSONResult result = LoadGameJSON(JSON_PATH, [&engine](const std::string& blockType) {
        return engine.HasTemplate(BlockTemplatePath::Block(blockType)) &&
               engine.HasTemplate(BlockTemplatePath::Foundation(blockType));
    });
    if (!result) {
        fail(result.Error());
        return false;
    }
    // Created only once both checks have passed, so a non-null `data` means a configuration that
    // was read completely.
    data = std::make_unique<GameData>(result.Value(), AppEnvironment::Of(GetEngine()).GetCapabilities().RateLinkIndex);
    // DATA_FILE_NAME brings its own leading slash: a folder "/saves" gives "/saves/user-data".
    // ProgressTransfer.cpp builds the same path for itself, so both must change together.
    dataUrl = AppEnvironment::Of(GetEngine()).PersistentDataPath() + std::string(DATA_FILE_NAME);
    return true;
}

void Main::fail(const std::string& message) {
    fatalError = "Main/init: cannot start: " + message;
    Debug::Log(fatalError);
}

void Main::loadData() {
    Debug::Log("dataUrl = " + dataUrl);
    // The callback holds a bare `this`, so Main must still exist when it runs.
    DataIOController::Of(GetEngine()).Load(dataUrl, [this](std::shared_ptr<UserData> userData, bool isFirstLoad) {
        onDataLoaded(std::move(userData), isFirstLoad);
    });
}

void Main::onDataLoaded(std::shared_ptr<UserData> userData, bool /*isFirstLoad*/) {
    // The record goes in first, because the audio manager and the screen opened by the event below
    // both receive this GameData.
    data->SetUserData(std::move(userData));
    if (audioManager) audioManager->Init(*data);
    NavigationEvents::Of(GetEngine()).TriggerChangeScene(SceneType::Splash, false);
}

void Main::OnSplashCompleted() {
    if (mainUI && data) mainUI->Init(*data);
    // The splash is not a screen to come back to.
    ReplaceScene(SceneType::Title);
}

// Each change of progress ends here. Until the user record has arrived there is nothing to clone,
// and no file is written. Save gets a clone, not the live record that the handlers keep changing.
void Main::saveData() {
    if (!data || !data->UserPtr()) return;
    DataIOController::Of(GetEngine()).Save(dataUrl, UserData::Clone(data->User()), {}, Clock::Of(GetEngine()));
}

// ---------------------------------------------------------------- screens

void Main::OnChangeScene(SceneType type, bool /*isFadedOut*/) {
    if (type == SceneType::None) {
        Debug::Log("Main: asked to change to no screen; the shown one stays");
        return;
    }
    // Read before Push, which changes the top: leaveScene needs the screen being left, while the
    // callbacks later take the new one from the stack.
    const SceneType shown = screens.Top();
    screens.Push(type);
    leaveScene(shown);
}

void Main::OnReturnToPreviousScene() {
    const SceneType shown = screens.Top();
    // When Pop refuses, no unload is started, so the shown screen stays up.
    if (!screens.Pop()) {
        Debug::Log("Main: no screen to go back to from " + std::string(ToString(shown)));
        return;
    }
    leaveScene(shown);
}

void Main::ReplaceScene(SceneType type) {
    if (type == SceneType::None) return;
    const SceneType shown = screens.Top();
    screens.Replace(type);
    leaveScene(shown);
}

void Main::leaveScene(SceneType shown) {
    if (shown == SceneType::None) {
        // Before the first change there is nothing to unload, so the load starts directly.
        loadScene(screens.Top());
        return;
    }
    // While an earlier change is still under way, `shown` (its target) is not loaded yet: this
    // unload comes to nothing and the earlier change finishes with the latest target.
    if (sceneController)
        sceneController->UnloadSubScene(shown, [this](bool isComplete) { onSceneUnloaded(isComplete); });
}

// Loads whatever is on top now, not what was on top when the unload began. The completion flag is
// ignored because the target has to be loaded even when there was nothing to unload.
void Main::onSceneUnloaded(bool /*isComplete*/) { loadScene(screens.Top()); }

void Main::loadScene(SceneType target) {
    if (!sceneController) return;
    // `target` is captured by value so that onSceneLoaded can tell which screen this load was for
    // after the stack has moved on.
    sceneController->LoadSubScene(target, [this, target](bool isComplete) { onSceneLoaded(target, isComplete); });
}

void Main::onSceneLoaded(SceneType loaded, bool /*isComplete*/) {
    if (loaded != screens.Top()) {
        // A later change came while this load was under way, and its unload found nothing to
        // unload: take this screen away again and show the latest target.
        if (sceneController) {
            // For example, Title replaces Splash while Splash is still loading. Splash arrives,
            // the top is Title, so Splash is unloaded and onSceneUnloaded then loads Title.
            sceneController->UnloadSubScene(loaded, [this](bool isComplete) { onSceneUnloaded(isComplete); });
        }
        return;
    }
    GameObject* root = GetEngine().Find(ScreenRegistry::RootName(loaded));
    if (!root) return;
    // A screen loaded before the configuration was read gets null, since calling Data() would trip
    // its assert.
    if (auto* screen = root->GetComponent<VorlixScene>()) screen->Open(HasData() ? &Data() : nullptr);
}

// ---------------------------------------------------------------- progress

void Main::OnNewHighScore(int value) {
    Data().SetHighScore(value);
    saveData();
}

void Main::OnAddToTotalCount(int total, int matched) {
    Data().AddToTotalCount(total, matched);
    saveData();
    // Raised last, so that listeners find the new totals already in the user data.
    ProgressEvents::Of(GetEngine()).TriggerPostLevelUpdateCompleted();
}

void Main::OnAdjustGemCount(int count) {
    Data().AdjustGemCount(count);
    saveData();
}

void Main::OnUpdatePowerUpCount(ShopItemType type, int count) {
    // Other shop items end here, so PowerUpOf below is asked only about power-ups.
    if (!IsPowerUp(type)) return;
    Data().AdjustPowerUpCount(type, count);
    saveData();
    // `Stock` is a pointer to a member of UserData, applied here to the live record after the
    // adjustment. A stock of 1 with a count of -1 becomes 0 and sets the flag. A later refill does
    // not clear it; only SetIsShopPromptSeen does.
    if (Data().User().*PowerUpOf(type).Stock <= 0) {
        Debug::Log("Main, setting isShopPromptNeeded to true");
        isShopPromptNeeded = true;
    }
}

void Main::OnUpdateSlowSpeedCount(int count) { OnUpdatePowerUpCount(ShopItemType::SLOW_SPEED, count); }

void Main::OnUpdateIncreaseSizeCount(int count) { OnUpdatePowerUpCount(ShopItemType::INCREASE_SIZE, count); }

void Main::OnUpdatePrecisionCount(int count) { OnUpdatePowerUpCount(ShopItemType::PRECISION, count); }

void Main::OnToggleIsAudioOn() {
    UserData& user = Data().User();
    user.IsAudioOn = !user.IsAudioOn;
    // The audio manager is given the new state, already flipped in the record, so the two cannot
    // drift apart.
    if (audioManager) audioManager->ToggleIsAudioOn(user.IsAudioOn);
    saveData();
}

void Main::OnOpenLink(const std::string& type) { UrlOpener::Of(GetEngine()).Open(Data().GetLink(type)); }

void Main::OnChangeCurrentLocation(int current) {
    Data().SetCurrentLocation(current);
    saveData();
    // Comes after SetCurrentLocation, so that the backdrop is set up from the new location.
    if (mainUI) mainUI->Init(Data());
}

void Main::PlaySound(SoundType type, float pitch) {
    if (audioManager) audioManager->PlaySound(type, pitch);
}

void Main::FadeOutSound(SoundType type, float seconds) {
    if (audioManager) audioManager->FadeOut(type, seconds);
}

// ---------------------------------------------------------------- rewarded gems

bool Main::GetIsGemsRewardAvailable() {
    const DateTime now = getNow();
    // "Nothing stored" is told by a default no stored time can have, not by comparing with
    // now: a view recorded within the same clock tick would otherwise count as never viewed.
    const DateTime none;
    const DateTime last = readTimestamp(std::string(TIME_LAST_GEMS_REWARDED), none);
    if (last == none) return true;
    // Fractions are dropped before the comparison: 1200.9 seconds counts as 1200 and is still too
    // early, 1201 is enough. If the clock was set back, the difference is negative and the offer
    // stays away.
    const auto seconds = static_cast<std::int64_t>(std::trunc(now - last));
    return seconds > GEM_REWARD_AVAILABILITY_INTERVAL;
}

void Main::SetGemsRewardViewed() { updateLastGemRewardViewedTime(); }

void Main::updateLastGemRewardViewedTime() { writeTimestamp(std::string(TIME_LAST_GEMS_REWARDED), getNow()); }

DateTime Main::getNow() const { return Clock::Of(GetEngine()).Now(); }

DateTime Main::readTimestamp(const std::string& key, const DateTime& defaultValue) const {
    return Timestamp::Read(SettingsStore::Of(GetEngine()), key, defaultValue);
}

void Main::writeTimestamp(const std::string& key, const DateTime& time) {
    Timestamp::Write(SettingsStore::Of(GetEngine()), key, time);
}

// ---------------------------------------------------------------- bus

void Main::addListeners() {
    // Looked up once, so that all the subscriptions below go to the same bus.
    eventCenter = &EventCenterOf(GetEngine());
    listeners.Add(NavigationEvents::Of(*eventCenter).OnChangeScene, this, &Main::OnChangeScene);
    listeners.Add(NavigationEvents::Of(*eventCenter).OnReturnToPreviousScene, this, &Main::OnReturnToPreviousScene);
    listeners.Add(SplashEvents::Of(*eventCenter).OnSplashCompleted, this, &Main::OnSplashCompleted);
    listeners.Add(ProgressEvents::Of(*eventCenter).OnNewHighScore, this, &Main::OnNewHighScore);
    listeners.Add(ProgressEvents::Of(*eventCenter).OnAddToTotalCount, this, &Main::OnAddToTotalCount);
    listeners.Add(ProgressEvents::Of(*eventCenter).OnAdjustGemCount, this, &Main::OnAdjustGemCount);
    listeners.Add(ShopEvents::Of(*eventCenter).OnUpdatePowerUpCount, this, &Main::OnUpdatePowerUpCount);
    listeners.Add(SettingsEvents::Of(*eventCenter).OnToggleIsAudioOn, this, &Main::OnToggleIsAudioOn);
    listeners.Add(SettingsEvents::Of(*eventCenter).OnOpenLink, this, &Main::OnOpenLink);
    listeners.Add(ProgressEvents::Of(*eventCenter).OnChangeCurrentLocation, this, &Main::OnChangeCurrentLocation);
}

void Main::removeListeners() {
    // Needs no bus: each subscription reaches its list through a weak pointer. It therefore also
    // works when nothing was subscribed or the events are already gone, and a second call does
    // nothing.
    listeners.Clear();
    eventCenter = nullptr;
}

} // namespace vorlix
