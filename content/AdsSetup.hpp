#pragma once

#include "core/types/AdType.hpp"

namespace vorlix {
class GameObject;
}

namespace vorlix::content {

/// Makes `object` the ad placement object of `type`: the SDK placement of the matching kind and
/// name, its `AdMobAdController`, and the callbacks bound between them (the reward of rewarded
/// placements goes to the `AdMobController` of the main scene).
void BuildAdPlacement(GameObject& object, AdType type);

/// Fills the level's (inactive) `ContinueAd` object: a child "vorlix-continue-level" that is the
/// continue-level placement object. Activating `ContinueAd` starts loading the advert; when the
/// advert closes only that child is destroyed, so `ContinueAd` itself stays usable.
GameObject& AddContinueAdPlacement(GameObject& continueAd);

} // namespace vorlix::content
