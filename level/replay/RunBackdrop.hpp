#pragma once

namespace vorlix {

class Engine;
class GameData;
class SubSceneUI;

/// A level that plays a shared run (watched or beaten) stands in front of the run's own
/// location: its backdrop behind the screens and its colours on the level's HUD, until the level
/// is left and the player's current location comes back.
class RunBackdrop {
public:
    /// Location `index` (an index the configuration has) behind the level; `theme` may be null.
    static void Show(Engine& engine, const GameData& data, int index, SubSceneUI* theme);
    /// The current location's backdrop again.
    static void Restore(Engine& engine, const GameData& data);
};

} // namespace vorlix
