#include "content/Content.hpp"

#include "content/Setups.hpp"

namespace vorlix::content {

void RegisterContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterMainScene();
}

} // namespace vorlix::content
