/*
 * Copies the player's figures into the labels as text, then activates the card's object. The text
 * is a snapshot taken in Show, so a figure that changes while the card is open appears only after
 * another Show.
 */
#include "screens/settings/StatsCard.hpp"

#include "core/data/GameData.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/PersistentStorage.hpp"

#include <algorithm>

namespace vorlix {

namespace {
void setText(Text* label, std::string value) {
    if (label) label->SetText(std::move(value));
}
} // namespace

void StatsCard::Show(const GameData& data) {
    const UserData& user = data.User();
    setText(HighScoreText, std::to_string(user.HighScore));
    setText(TotalCountText, std::to_string(user.TotalCount));
    setText(GemCountText, std::to_string(user.GemCount));
    setText(LocationsText, LocationsLine(user.UnlockedLocation, static_cast<int>(data.Locations().size())));
    setText(StorageText, StorageLine(PersistentStorage::Persisted()));
    gameObject().SetActive(true);
}

void StatsCard::Hide() { gameObject().SetActive(false); }

bool StatsCard::IsShown() const { return gameObject().ActiveSelf(); }

// Turns a zero-based index into a count: index 2 of 7 locations gives "3 of 7", and -1 is raised
// to "1 of 7". The lower bound drops to 0 for an empty list, because std::clamp needs its low
// bound no higher than its high one; the line then reads "0 of 0".
std::string StatsCard::LocationsLine(int unlockedLocation, int locationCount) {
    // The index is kept in range when the record is loaded; a count never exceeds the whole.
    const int unlocked = std::clamp(unlockedLocation + 1, std::min(1, locationCount), locationCount);
    return std::to_string(unlocked) + " of " + std::to_string(locationCount);
}

std::string StatsCard::StorageLine(std::optional<bool> persisted) {
    if (!persisted) return {};
    return *persisted ? "Kept by this browser" : "May be cleared by this browser";
}

} // namespace vorlix
