#include "screens/common/OpenLinkButton.hpp"

#include "core/events/EventCenter.hpp"

namespace vorlix {

void OpenLinkButton::Clicked() { EventCenter::Of(GetEngine()).TriggerOpenLink(Type); }

} // namespace vorlix
