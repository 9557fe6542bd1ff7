#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

#include <string>

namespace vorlix {

/// Requests of the settings and information screens: audio, external links.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct SettingsEvents {
    VORLIX_EVENT_GROUP_ACCESS(SettingsEvents)

#define VORLIX_SETTINGS_EVENTS(X)            \
    X(ToggleIsAudioOn, EventHandler, (), ()) \
    X(OpenLink, StringEventHandler, (const std::string& type), (type))
    VORLIX_SETTINGS_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
