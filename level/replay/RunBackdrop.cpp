/*
 * Puts a run's location behind a level, and brings the usual backdrop back by running the main
 * UI's Init again. Each target is skipped when absent.
 */
#include "level/replay/RunBackdrop.hpp"

#include "core/data/GameData.hpp"
#include "core/theme/BackgroundUI.hpp"
#include "core/theme/MainUI.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/scene/Engine.hpp"

namespace vorlix {

void RunBackdrop::Show(Engine& engine, const GameData& data, int index, SubSceneUI* theme) {
    // Negative values are turned away before the cast would make them huge; a bad index changes
    // nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= data.Locations().size()) return;
    const LocationInfo& location = data.Locations()[static_cast<std::size_t>(index)];
    if (auto* backdrop = engine.FindObjectOfType<BackgroundUI>()) backdrop->Init(location);
    if (theme) theme->Apply(location);
}

void RunBackdrop::Restore(Engine& engine, const GameData& data) {
    if (auto* ui = engine.FindObjectOfType<MainUI>()) ui->Init(data);
}

} // namespace vorlix
