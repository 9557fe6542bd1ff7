#pragma once

#include "engine/scene/Component.hpp"

#include <vector>

namespace vorlix {

class GameData;
struct LocationInfo;
class Image;
class Text;

/// Sits on a screen's root object beside its screen component and recolours the screen's
/// headings and controls in the current location's colours when the screen initialises.
/// The groups are filled by the screen's setup; an empty group is skipped.
class SubSceneUI : public Component {
public:
    std::vector<Text*> HeaderTexts;
    std::vector<Image*> HeaderImages;
    std::vector<Text*> ControlTexts;
    std::vector<Image*> Controls;
    std::vector<Image*> ControlBackgrounds;

    /// Headings and heading images take headerTextColor, controls and their labels controlColor,
    /// control backgrounds controlBGColor, all from data's CurrentLocationInfo.
    virtual void Init(const GameData& data);
    /// The same colours from another location (a level playing a shared run at its own).
    void Apply(const LocationInfo& location);
};

} // namespace vorlix
