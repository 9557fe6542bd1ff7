#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

namespace vorlix {

/// Purchases, and the power-up stock that they and the level change.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct ShopEvents {
    VORLIX_EVENT_GROUP_ACCESS(ShopEvents)

#define VORLIX_SHOP_EVENTS(X)                                                                      \
    X(UpdatePowerUpCount, PowerUpCountEventHandler, (ShopItemType type, int count), (type, count)) \
    X(ShopTransaction, ShopTransActionEventHandler, (ShopItemType type, int quantity, int price),  \
      (type, quantity, price))
    VORLIX_SHOP_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
