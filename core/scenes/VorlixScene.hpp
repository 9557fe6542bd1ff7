#pragma once

#include "core/events/Subscriptions.hpp"
#include "core/types/SceneType.hpp"
#include "engine/scene/Component.hpp"

namespace vorlix {

class EventCenter;
class GameData;
class SubSceneUI;

/// Base of every screen component: the component on a sub-scene's root object "<Name>Scene".
/// The game controller calls `Init` once the sub-scene has loaded; the screen's handlers, kept in
/// `listeners`, leave the bus when its sub-scene unloads and the component is destroyed.
class VorlixScene : public Component {
public:
    /// Called by the game controller with its game data (null before it has any): keeps it in
    /// `data`, then runs `Init`.
    void Open(GameData* gameData);
    /// Recolours the screen through the `SubSceneUI` on the same object when there is one.
    /// Overrides call this first, then their own set-up (as a rule beginning with `addListeners`).
    virtual void Init();
    /// Asks the game controller for another screen (raises OnChangeScene): opened over this
    /// one, or returned to when the player came through it. Screens pass false.
    virtual void GotoScene(SceneType scene, bool isFadedOut);
    /// Asks the game controller for the screen that opened this one (raises
    /// OnReturnToPreviousScene).
    void GoBack();

protected:
    /// Takes the screen's engine's bus into `eventCenter`. Overrides call this first, then
    /// subscribe their handlers through `listeners`, naming the group of each event
    /// (`listeners.Add(AdEvents::Of(*eventCenter).OnAdClosed, this, &X::OnAdClosed)`).
    virtual void addListeners();
    /// Unsubscribes everything in `listeners`, in subscription order; screens need not override it.
    virtual void removeListeners();
    /// Runs `removeListeners` (the screen's own version). A screen that overrides OnDestroy
    /// calls this one too.
    void OnDestroy() override;

    EventCenter* eventCenter = nullptr;
    Subscriptions listeners;
    GameData* data = nullptr;
    SubSceneUI* subSceneUI = nullptr;
};

} // namespace vorlix
