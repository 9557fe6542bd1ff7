/*
 * Prints a screen as its bare name; a default-constructed value prints "None".
 */
#include "core/types/SceneType.hpp"

#include <ostream>

namespace vorlix {

std::ostream& operator<<(std::ostream& out, SceneType value) { return out << value.Name(); }

} // namespace vorlix
