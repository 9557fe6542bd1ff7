#pragma once

#include "engine/scene/Component.hpp"

#include <optional>
#include <string>

namespace vorlix {

class GameData;
class Text;

/// The player's stored figures on a card over the settings screen: high score, running total,
/// gems, and the locations unlocked of all there are. It reads the record when it is shown and
/// changes nothing. Labels are set by the scene setup; a missing one is skipped.
class StatsCard : public Component {
public:
    Text* HighScoreText = nullptr;
    Text* TotalCountText = nullptr;
    Text* GemCountText = nullptr;
    Text* LocationsText = nullptr;
    /// Small print: whether the browser keeps the progress; empty where that is not asked.
    Text* StorageText = nullptr;

    /// Fills the labels from `data` and shows the card's object.
    void Show(const GameData& data);
    void Hide();
    bool IsShown() const;

    /// "3 of 7": the locations unlocked so far (the first counts) of all there are.
    static std::string LocationsLine(int unlockedLocation, int locationCount);
    /// The browser's answer to keeping the data: "Kept by this browser", "May be cleared by this
    /// browser", or empty (no answer yet, or not a browser).
    static std::string StorageLine(std::optional<bool> persisted);
};

} // namespace vorlix
