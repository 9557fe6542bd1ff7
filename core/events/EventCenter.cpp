#include "core/events/EventCenter.hpp"

namespace vorlix {

EventCenter& EventCenter::Instance() {
    // Lives until the process ends, so handlers unsubscribing during shutdown still find it.
    static EventCenter* const instance = new EventCenter();
    return *instance;
}

} // namespace vorlix
