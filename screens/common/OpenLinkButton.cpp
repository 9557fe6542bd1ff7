/*
 * Forwards a tap to the engine's SettingsEvents, passing Type on unchanged.
 */
#include "screens/common/OpenLinkButton.hpp"

#include "core/events/SettingsEvents.hpp"

namespace vorlix {

void OpenLinkButton::Clicked() { SettingsEvents::Of(GetEngine()).TriggerOpenLink(Type); }

} // namespace vorlix
