/*
 * Starts a countdown when an advert screen opens and raises the ad error event if it runs out.
 */
#include "ads/AdScene.hpp"

#include "core/events/AdEvents.hpp"
#include "core/timer/Timer.hpp"
#include "platform/system/Debug.hpp"

namespace vorlix {

void AdScene::Start() {
    // The qualified call bypasses overrides: derived screens call their own addListeners from
    // Init, and a virtual call here would subscribe their handlers again.
    VorlixScene::addListeners();
    timer = GetComponent<Timer>();
    if (!timer) {
        Debug::LogWarning("AdScene: no Timer beside " + gameObject().Name() + "; its advert has no time-out");
        return;
    }
    timer->StartCountDown(AD_LOAD_TIMEOUT, [this] { onAdLoadTimeout(); });
}

void AdScene::onAdLoadTimeout() { AdEvents::Of(*eventCenter).TriggerAdError(); }

} // namespace vorlix
