/*
 * Keeps the open screens in one vector, the first at the front and the shown one at the back, with
 * no screen in it twice.
 */
#include "core/main/ScreenStack.hpp"

#include <algorithm>

namespace vorlix {

void ScreenStack::Push(SceneType screen) {
    const auto found = std::find(screens.begin(), screens.end(), screen);
    if (found != screens.end()) {
        screens.erase(found + 1, screens.end());
        return;
    }
    screens.push_back(screen);
}

bool ScreenStack::Pop() {
    if (screens.size() < 2) return false;
    screens.pop_back();
    return true;
}

void ScreenStack::Replace(SceneType screen) {
    // The shown screen leaves before Push looks for the new one, so Replace(A) on A, B, C drops C,
    // then finds A and leaves just A.
    if (!screens.empty()) screens.pop_back();
    Push(screen);
}

SceneType ScreenStack::Top() const { return screens.empty() ? SceneType::None : screens.back(); }

SceneType ScreenStack::Below() const { return screens.size() < 2 ? SceneType::None : screens[screens.size() - 2]; }

} // namespace vorlix
