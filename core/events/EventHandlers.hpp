#pragma once

#include "core/events/Delegate.hpp"
#include "core/types/AdType.hpp"
#include "core/types/SceneType.hpp"
#include "core/types/ShopItemType.hpp"

#include <string>

namespace vorlix {

// The handler kinds of the bus. A handler is a subscriber object with one of its member
// functions; it may take the arguments by value or by const reference.
using EventHandler = Delegate<>;
using BoolEventHandler = Delegate<bool>;
using StringEventHandler = Delegate<const std::string&>;
using StringDoubleEventHandler = Delegate<const std::string&, double>;
using IntEventHandler = Delegate<int>;
using IntIntEventHandler = Delegate<int, int>;
using SceneTypeBoolEventHandler = Delegate<SceneType, bool>;
using ShopTransActionEventHandler = Delegate<ShopItemType, int, int>;
/// A power-up's stock changes by the count.
using PowerUpCountEventHandler = Delegate<ShopItemType, int>;
using AdTypeEventHandler = Delegate<AdType>;

} // namespace vorlix
