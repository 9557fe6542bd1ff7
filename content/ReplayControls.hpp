#pragma once

namespace vorlix {

class GameObject;
class LevelScene;
class LevelUI;
class OrientationLayout;
class SubSceneUI;

namespace content {

/// What the level shows in place of the power-ups while a recorded run is watched: that it is a
/// replay, a control that doubles the pace and one that skips to the end.
void BuildWatchControls(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme,
                        OrientationLayout& layout);

/// A shared run opened in a window: the card that offers to watch it or to beat it, the height
/// to beat under the best score while the player climbs, and the verdict with the results.
void BuildChallengeControls(GameObject& canvas, LevelScene& screen, LevelUI& ui, SubSceneUI& theme);

} // namespace content
} // namespace vorlix
