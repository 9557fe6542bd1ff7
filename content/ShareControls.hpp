#pragma once

namespace vorlix {

class GameObject;
class OrientationLayout;
class SubSceneUI;

namespace content {

/// The results' Share control beside the next control, the pill that says where the picture
/// went, and the share card's own canvas (ShareControl, added to `root`).
void BuildShareControls(GameObject& root, GameObject& canvas, SubSceneUI& theme, OrientationLayout& layout);

} // namespace content
} // namespace vorlix
