/*
 * Passes the current location to the BackgroundUI on the same object, and does nothing when there
 * is none.
 */
#include "core/theme/MainUI.hpp"

#include "core/data/GameData.hpp"
#include "core/theme/BackgroundUI.hpp"

namespace vorlix {

void MainUI::Init(const GameData& data) {
    if (auto* background = GetComponent<BackgroundUI>()) background->Init(data.CurrentLocationInfo());
}

} // namespace vorlix
